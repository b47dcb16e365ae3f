/*
 * Holds the editor's fixed tables of text styles and languages and looks languages up by name or
 * by file name. A language row names a lexer and gives its style slots as row numbers into the
 * style table, some with a keyword list, so the two tables must be changed together. The slot
 * arrays are filled by constexpr helpers and stay constant for the whole run. When a file is
 * loaded, its name is first turned into a language name and then into a row, from which the editor
 * sets lexer, colours and folding.
 */
#include "editor/LanguageTable.h"

namespace vandu {
namespace {

// The control's lexer numbers.
constexpr int kLexerPython = 2;
constexpr int kLexerCpp = 3;
constexpr int kLexerProperties = 9;

// Adjacent literals are joined as they stand, so each one but the last must end in a space;
// without it dynamic_cast and else would become a single word.
constexpr const char* kCppWords =
    "asm auto bool break case catch char class const const_cast continue default delete do double dynamic_cast "
    "else enum explicit export extern false float for friend goto if inline int long mutable namespace new "
    "operator private protected public register reinterpret_cast return short signed sizeof static static_cast "
    "struct switch template this throw true try typedef typeid typename union unsigned using virtual void "
    "volatile wchar_t while";
constexpr const char* kCppFileWords = "file";
// Command words of documentation comments.
constexpr const char* kDocCommentWords =
    "a addindex addtogroup anchor arg attention author b brief bug c class code date def defgroup deprecated "
    "dontinclude e em endcode endhtmlonly endif endlatexonly endlink endverbatim enum example exception f$ f[ f] "
    "file fn hideinitializer htmlinclude htmlonly if image include ingroup internal invariant interface "
    "latexonly li line link mainpage name namespace nosubgrouping note overload p page par param post pre ref "
    "relates remarks return retval sa section see showinitializer since skip skipline struct subsection test "
    "throw todo typedef union until var verbatim verbinclude version warning weakgroup $ @ \\ & < > # { }";
constexpr const char* kPythonWords =
    "and assert break class continue def del elif else except exec finally for from global if import in is "
    "lambda None not or pass print raise return try while yield";
// Keywords of resource scripts.
constexpr const char* kResourceWords =
    "ACCELERATORS ALT AUTO3STATE AUTOCHECKBOX AUTORADIOBUTTON BEGIN BITMAP BLOCK BUTTON CAPTION CHARACTERISTICS "
    "CHECKBOX CLASS COMBOBOX CONTROL CTEXT CURSOR DEFPUSHBUTTON DIALOG DIALOGEX DISCARDABLE EDITTEXT END EXSTYLE "
    "FONT GROUPBOX ICON LANGUAGE LISTBOX LTEXT MENU MENUEX MENUITEM MESSAGETABLE POPUP PUSHBUTTON RADIOBUTTON "
    "RCDATA RTEXT SCROLLBAR SEPARATOR SHIFT STATE3 STRINGTABLE STYLE TEXTINCLUDE VALUE VERSION VERSIONINFO VIRTKEY";
constexpr const char* kJavaWords =
    "abstract assert boolean break byte case catch char class const continue default do double else extends "
    "final finally float for future generic goto if implements import inner instanceof int interface long "
    "native new null outer package private protected public rest return short static super switch synchronized "
    "this throw throws transient try var void volatile while";

// Language slots refer to these rows by position, so a row inserted in the middle would shift the
// colours of every slot that points past it. New rows go at the end, together with a higher
// kStyleCount. "Label" stands at rows 18 and 21, and both count in the numbering.
constexpr std::array<StyleInfo, kStyleCount> kStyles = {{
    {"Default", "BLACK", "WHITE", "", 10, 0, 0},
    {"Keyword1", "BLUE", "WHITE", "", 10, kStyleBold, 0},
    {"Keyword2", "DARK BLUE", "WHITE", "", 10, 0, 0},
    {"Keyword3", "CORNFLOWER BLUE", "WHITE", "", 10, 0, 0},
    {"Keyword4", "CYAN", "WHITE", "", 10, 0, 0},
    {"Keyword5", "DARK GREY", "WHITE", "", 10, 0, 0},
    {"Keyword6", "GREY", "WHITE", "", 10, 0, 0},
    {"Comment", "FOREST GREEN", "WHITE", "", 10, 0, 0},
    {"Comment (Doc)", "FOREST GREEN", "WHITE", "", 10, 0, 0},
    {"Comment line", "FOREST GREEN", "WHITE", "", 10, 0, 0},
    {"Special comment", "FOREST GREEN", "WHITE", "", 10, kStyleItalic, 0},
    {"Character", "KHAKI", "WHITE", "", 10, 0, 0},
    {"Character (EOL)", "KHAKI", "WHITE", "", 10, 0, 0},
    {"String", "BROWN", "WHITE", "", 10, 0, 0},
    {"String (EOL)", "BROWN", "WHITE", "", 10, 0, 0},
    {"Delimiter", "ORANGE", "WHITE", "", 10, 0, 0},
    {"Punctuation", "ORANGE", "WHITE", "", 10, 0, 0},
    {"Operator", "BLACK", "WHITE", "", 10, kStyleBold, 0},
    {"Label", "VIOLET", "WHITE", "", 10, 0, 0},
    {"Command", "BLUE", "WHITE", "", 10, 0, 0},
    {"Identifier", "BLACK", "WHITE", "", 10, 0, 0},
    {"Label", "VIOLET", "WHITE", "", 10, 0, 0},
    {"Number", "SIENNA", "WHITE", "", 10, 0, 0},
    {"Parameter", "VIOLET", "WHITE", "", 10, kStyleItalic, 0},
    {"Regular expression", "ORCHID", "WHITE", "", 10, 0, 0},
    {"UUID", "ORCHID", "WHITE", "", 10, 0, 0},
    {"Value", "ORCHID", "WHITE", "", 10, kStyleItalic, 0},
    {"Preprocessor", "GREY", "WHITE", "", 10, 0, 0},
    {"Script", "DARK GREY", "WHITE", "", 10, 0, 0},
    {"Error", "RED", "WHITE", "", 10, 0, 0},
    {"Undefined", "ORANGE", "WHITE", "", 10, 0, 0},
}};

// The C-like slots shared by C++ and Java; the two differ only in their
// keyword lists.
constexpr std::array<StyleSlot, kStyleSlots> cLikeSlots(const char* words, const char* words2, const char* words3) {
    std::array<StyleSlot, kStyleSlots> slots{};
    // The position is the lexer's style number and the value a row of kStyles: slot 4 shows row
    // 22, Number, and slot 6 row 13, String. The loop bound must equal this list's length; slots
    // 19 to 31 keep style -1, unused.
    const int styles[] = {0, 7, 9, 8, 22, 1, 13, 11, 25, 27, 17, 20, 14, 0, 24, 10, 2, 3, 29};
    for (int slot = 0; slot < 19; ++slot) slots[slot].style = styles[slot];
    // SourceEdit::applyLanguage numbers the lists in slot order, so these three reach the lexer as
    // keyword sets 0, 1 and 2. A null list takes no number.
    slots[5].keywords = words;
    slots[16].keywords = words2;
    slots[17].keywords = words3;
    return slots;
}

constexpr std::array<StyleSlot, kStyleSlots> pythonSlots() {
    std::array<StyleSlot, kStyleSlots> slots{};
    const int styles[] = {0, 9, 22, 13, 11, 1, 0, 0, 0, 0, 17, 20, 0, 14};
    for (int slot = 0; slot < 14; ++slot) slots[slot].style = styles[slot];
    // Slot 5 supplies keyword set 0 and slot 9 keyword set 1.
    slots[5].keywords = kPythonWords;
    slots[9].keywords = kResourceWords;
    return slots;
}

constexpr std::array<StyleSlot, kStyleSlots> plainSlots() {
    std::array<StyleSlot, kStyleSlots> slots{};
    for (int slot = 0; slot < 5; ++slot) slots[slot].style = 0;
    return slots;
}

// Row order matters twice: languageForFile takes the first row that matches, and
// SourceEdit::runCommand turns a menu id into a row by its distance from the first highlight
// command. A row with fold flags 0 gets no folding margin.
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages = {{
    {"C++", "*.c;*.cc;*.cpp;*.cxx;*.cs;*.h;*.hh;*.hpp;*.hxx;*.sma", kLexerCpp,
     cLikeSlots(kCppWords, kCppFileWords, kDocCommentWords), kFoldComment | kFoldCompact | kFoldPreprocessor},
    {"Python", "*.py;*.pyw", kLexerPython, pythonSlots(), kFoldCommentPython | kFoldQuotesPython},
    {"Java", "*.java", kLexerCpp, cLikeSlots(kJavaWords, nullptr, nullptr),
     kFoldComment | kFoldCompact | kFoldPreprocessor},
    {"<default>", "*.*", kLexerProperties, plainSlots(), 0},
}};

// Compares plain text, without expanding wildcards. For "a.tar.gz" the last dot counts, so the
// accepted patterns are "a.tar.gz", "a.tar.*" and "*.gz". A name without a dot can match only as a
// whole.
bool patternMatches(const std::string& pattern, const std::string& fileName) {
    if (pattern == fileName) return true;
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return false;
    return pattern == fileName.substr(0, dot) + ".*" || pattern == "*." + fileName.substr(dot + 1);
}

}  // namespace

const std::array<StyleInfo, kStyleCount>& styleTable() { return kStyles; }
const std::array<LanguageInfo, kLanguageCount>& languageTable() { return kLanguages; }

// The result points into the constant table, so it stays valid for the whole run and callers may
// keep it.
const LanguageInfo* findLanguage(const std::string& name) {
    for (const LanguageInfo& language : kLanguages)
        if (name == language.name) return &language;
    return nullptr;
}

std::string languageForFile(const std::string& fileName) {
    for (const LanguageInfo& language : kLanguages) {
        const std::string patterns = language.filePatterns;
        std::size_t start = 0;
        // Each pass cuts out one pattern between semicolons. The last one has no semicolon after
        // it, so end becomes the list's size and start then moves one past that, which ends the
        // loop.
        while (start <= patterns.size()) {
            std::size_t end = patterns.find(';', start);
            if (end == std::string::npos) end = patterns.size();
            if (patternMatches(patterns.substr(start, end - start), fileName)) return language.name;
            start = end + 1;
        }
    }
    return {};
}

}  // namespace vandu
