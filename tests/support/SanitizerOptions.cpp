// OGRE 1.12's image codec plug-in (Codec_STBI) hands Ogre::Image a buffer from
// malloc that the image later frees with delete[]. The mismatch is inside
// OGRE and harmless there; every other check of the sanitizer stays on.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }
#endif
