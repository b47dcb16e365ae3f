#pragma once

#include <array>
#include <string>

namespace vandu {

// Style bits of a StyleInfo row.
enum StyleBits : int { kStyleBold = 1, kStyleItalic = 2, kStyleUnderlined = 4, kStyleHidden = 8 };

// One text style the editor can give a lexer's style slot.
struct StyleInfo {
    const char* name;
    const char* foreground;  // the toolkit's colour name
    const char* background;
    const char* fontName;  // empty: the fixed-pitch family's default face
    int fontSize;
    int fontStyle;  // StyleBits
    int letterCase;  // the control's case mode, 0 = unchanged
};

// Folding behaviour of a language; each flag turns one lexer property on.
enum FoldFlags : int {
    kFoldComment = 1,
    kFoldCompact = 2,
    kFoldPreprocessor = 4,
    kFoldHtml = 8,
    kFoldHtmlPreprocessor = 16,
    kFoldCommentPython = 32,
    kFoldQuotesPython = 64,
};

// One lexer slot of a language: the StyleInfo row it shows (-1 unused) and
// the keyword list the lexer colours with it, if any.
struct StyleSlot {
    int style = -1;
    const char* keywords = nullptr;
};

constexpr int kStyleSlots = 32;

// A language the editor knows: which files it applies to, the lexer and
// how its style slots look.
struct LanguageInfo {
    const char* name;
    const char* filePatterns;  // separated by ";"
    int lexer;  // the control's lexer number
    std::array<StyleSlot, kStyleSlots> slots;
    int foldFlags;
};

constexpr int kStyleCount = 31;
constexpr int kLanguageCount = 4;

const std::array<StyleInfo, kStyleCount>& styleTable();
const std::array<LanguageInfo, kLanguageCount>& languageTable();

// The language row of that name (exact), or null.
const LanguageInfo* findLanguage(const std::string& name);

// The first language whose patterns match a file name (with extension,
// without folder): a pattern matches the whole name, the name's stem
// followed by ".*", or "*." followed by the name's extension. Letter case
// counts. Empty when none matches.
std::string languageForFile(const std::string& fileName);

// The editor's fixed view settings.
struct EditorDefaults {
    static constexpr bool syntaxEnable = true;
    static constexpr bool foldEnable = true;
    static constexpr bool indentEnable = true;
    static constexpr bool readOnlyInitial = false;
    static constexpr bool overTypeInitial = false;
    static constexpr bool wrapModeInitial = false;
    static constexpr bool displayEOLEnable = false;
    static constexpr bool indentGuideEnable = false;
    static constexpr bool lineNumberEnable = true;
    static constexpr bool longLineOnEnable = false;
    static constexpr bool whiteSpaceEnable = false;
};

}  // namespace vandu
