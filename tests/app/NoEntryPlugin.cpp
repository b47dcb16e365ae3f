// A library that is no plug-in: it lacks "GetPlugin".
extern "C" __attribute__((visibility("default"))) int notAPlugin() { return 1; }
