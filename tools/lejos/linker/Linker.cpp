/*
 * Links a Java program into an image for the brick, starting from one entry class. The first phase
 * finds what is reachable: scan walks the bytecode of each included method, and the classes and
 * methods it names are loaded, included and queued until the queue is empty. The next phases
 * number classes, lay out fields, place statics, and number methods and constants. Finally the
 * bytecode is rewritten in place with those numbers, and writeImage turns the result into bytes.
 * Errors are collected instead of thrown, and the phases after the scan start only while there are
 * none, so they rely on lookups that scanning has already checked.
 */
#include "tools/lejos/linker/Linker.h"

#include "rcx/ImageFormat.h"
#include "tools/lejos/linker/Bytecode.h"
#include "tools/lejos/linker/Descriptor.h"
#include "tools/lejos/linker/ImageWriter.h"
#include "tools/lejos/linker/NativeTable.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace vandu::lejos {

namespace {

namespace img = vandu::image;

// Class indices are stored in single bytes, so they run from 0 to 255.
constexpr int kMaxClasses = 256;
// The thread class's own fields follow the engine's thread record.
constexpr int kThreadFieldsStart = 2 * img::threadrec::kMinInstanceWords;
constexpr int kMaxErrors = 50;
const char* const kPollerClass = "josx/platform/rcx/Poller";

// layOut fills this in for instance fields and assignStatics for static fields in use. A static
// field that no linked code names keeps the -1 values and takes no room.
struct FieldSlot {
    int typeCode = -1;
    int position = -1;  // byte offset in the object, or index of the static field
};

// Objects of this type are owned by classes_ through unique_ptr, so the plain pointers to them
// held elsewhere stay valid while the map grows. The per-method and per-field vectors run parallel
// to file.methods and file.fields. Those two must not be resized after loading, because Site and
// reachedFrom_ keep pointers to their elements.
struct LoadedClass {
    ClassFile file;
    int index = -1;
    LoadedClass* super = nullptr;
    std::vector<LoadedClass*> interfaces;
    std::vector<bool> included;       // per method of the file
    std::vector<int> recordIndex;     // per method: index in the image's method table
    std::vector<FieldSlot> fields;    // per field of the file
    std::vector<bool> staticUsed;     // per field: a static referenced by linked code
    int instanceEnd = 4;              // bytes, object header included
    int layoutState = 0;              // 0 not yet, 1 in progress, 2 done
};

// Where a message points: a method and a position in its code.
struct Site {
    // Without a class the message names no place; with a class but no method it names the class.
    const LoadedClass* cls = nullptr;
    const MethodInfo* method = nullptr;
    std::size_t pc = 0;
};

std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

// A method a virtual call may reach. Private methods are called directly and
// are kept only when such a call names them.
bool overridable(const MethodInfo& m) {
    // A method with a body in an interface passes this test as well. It is then included like any
    // other, and checkDefaultMethods reports it.
    return !m.isStatic() && !m.isAbstract() && !m.isPrivate() && m.name != "<init>";
}

// javac compiles assert statements to "Foo.class.desiredAssertionStatus()" in
// the static initializer. The brick has no class objects; like a JVM started
// without -ea, the linker answers false, which leaves assertions disabled.
// Returns the length of the idiom at pc (ldc or ldc_w, then the call), or 0.
std::size_t assertionStatusIdiom(const ClassFile& cf, const std::vector<std::uint8_t>& code, std::size_t pc) {
    // The walks in scan, collectConstants and rewrite all ask this function, so they agree on
    // which bytes belong to the idiom. The caller must have checked that the instruction at pc
    // lies inside the code.
    std::uint8_t opcode = code[pc];
    if (opcode != LDC && opcode != LDC_W) return 0;
    const std::size_t ldcLength = std::size_t(lengthOf(opcode));
    std::size_t index = opcode == LDC ? code[pc + 1] : u2At(code, pc + 1);
    // The call takes three bytes after the ldc. Testing for that room first keeps the reads of its
    // opcode and index inside the code.
    if (cf.entry(index, CpTag::Class) == nullptr || pc + ldcLength + 3 > code.size()) return 0;
    if (code[pc + ldcLength] != INVOKEVIRTUAL) return 0;
    MemberRef ref;
    if (!cf.memberRef(u2At(code, pc + ldcLength + 1), ref)) return 0;
    if (ref.owner != "java/lang/Class" || ref.name != "desiredAssertionStatus" || ref.descriptor != "()Z") return 0;
    // With ldc the idiom is 2 + 3 = 5 bytes long, with ldc_w 3 + 3 = 6.
    return ldcLength + 3;
}

class Linker {
public:
    Linker(const ClassPath& classPath, const LinkOptions& options) : classPath_(classPath), options_(options) {}

    LinkResult run(const std::string& entry);

private:
    // --- closure ---
    LoadedClass* loadClass(const std::string& name, const Site& site);
    void include(LoadedClass* cls, std::size_t method);
    void addVirtualSignature(const std::string& signature);
    void scan(LoadedClass* cls, std::size_t method);
    void scanInstruction(LoadedClass* cls, const MethodInfo& m, std::size_t pc);
    void warnAboutAllocationsInLoops(LoadedClass* cls, const MethodInfo& m);
    bool resolveMethod(LoadedClass* cls, const std::string& name, const std::string& desc, LoadedClass*& decl,
                       std::size_t& index);
    bool resolveField(LoadedClass* cls, const std::string& name, const std::string& desc, LoadedClass*& decl,
                      std::size_t& index);
    void checkDefaultMethods();

    // --- numbering and layout ---
    void assignClassIndices();
    void layOut(LoadedClass* cls);
    void checkWellKnownLayout();
    void assignStatics();
    int signatureId(const std::string& signature);
    void assignMethodRecords();
    void collectConstants();
    int constantIndex(const ClassFile& cf, std::uint16_t poolIndex);

    // --- rewriting ---
    void buildProgram();
    LinkedMethod linkMethod(LoadedClass* cls, std::size_t method);
    void rewrite(LoadedClass* cls, const MethodInfo& m, std::vector<std::uint8_t>& code);

    void error(const Site& site, const std::string& text);
    void error(const std::string& text);
    void refuse(const Site& site, const Refusal& refusal);
    // The place in the user's own classes whose calls reach a method of the
    // class library; the site itself when it lies in the user's classes or
    // no such place is known.
    Site userSite(const Site& site) const;
    void warning(const Site& site, const std::string& text);
    std::string where(const Site& site) const;
    bool failed() const { return !errors_.empty(); }

    // Held by reference, so the class path must outlive the linker; the options are copied.
    const ClassPath& classPath_;
    const LinkOptions options_;
    std::map<std::string, std::unique_ptr<LoadedClass>> classes_;
    // Names that failed to load. A second request for one returns null without repeating the
    // error.
    std::set<std::string> missing_;
    std::vector<LoadedClass*> order_;     // in load order
    std::vector<LoadedClass*> byIndex_;   // by class index (null for placeholders)
    // Signatures that some virtual call uses. A method that can be overridden is linked when its
    // signature is in this set, whatever class it belongs to.
    std::set<std::string> virtualSignatures_;
    // Methods included but not yet scanned.
    std::deque<std::pair<LoadedClass*, std::size_t>> work_;
    // For each included method, the instruction whose scan first included it.
    std::map<const MethodInfo*, Site> reachedFrom_;
    // Set by scan before each instruction, so that include can note what first reached a method.
    // It is still empty while run loads the starting classes, and userSite stops at such an empty
    // entry.
    Site scanning_;
    std::set<std::string> refusedAtUserSites_;
    std::map<std::string, int> signatureIds_;
    int nextSignatureId_ = img::kFirstProgramSignature;
    std::vector<LinkedStatic> statics_;
    int staticBytes_ = 0;
    // Keyed by type and bytes, so equal constants from different classes share one entry, while an
    // int 0 and a float 0 with the same bytes stay apart.
    std::map<std::pair<int, std::vector<std::uint8_t>>, int> constantIds_;
    std::vector<LinkedConstant> constants_;
    LinkedProgram program_;
    DebugMap debugMap_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

// A class as its source names it: "Robot", "Robot.Worker", "Robot.1" for
// an anonymous class.
std::string sourceClassName(const ClassFile& cf) {
    // For a class in the default package rfind returns npos, and npos + 1 wraps to 0, so the whole
    // name is kept.
    std::string name = cf.name.substr(cf.name.rfind('/') + 1);
    for (char& c : name) {
        if (c == '$') c = '.';
    }
    return name;
}

// "main" for a method of the class its file is named after, else
// "Worker.run"; constructors and static initializers by those words.
std::string sourceMethodName(const ClassFile& cf, const MethodInfo& m) {
    const std::string cls = sourceClassName(cf);
    std::string file = cf.displayFile();
    if (file.size() > 5 && file.compare(file.size() - 5, 5, ".java") == 0) file.resize(file.size() - 5);
    // In Robot.java the class Robot is the primary one, and its method is shown as "main". A
    // nested class keeps its outer name, so run in Robot$Worker is shown as "Robot.Worker.run".
    const bool primary = cls == file;
    if (m.name == "<init>") return "the constructor of " + cls;
    if (m.name == "<clinit>") return "the static initializer of " + cls;
    return primary ? m.name : cls + "." + m.name;
}

// Builds the prefix of a message, such as "Robot.java:12: in main: ". When the line is unknown,
// the number and its colon are left out.
std::string Linker::where(const Site& site) const {
    if (site.cls == nullptr) return "";
    if (site.method == nullptr) return site.cls->file.displayFile() + ": in class " + sourceClassName(site.cls->file) + ": ";
    int line = site.method->lineAt(site.pc);
    return site.cls->file.displayFile() + ":" + (line > 0 ? std::to_string(line) + ":" : "") + " in " +
           sourceMethodName(site.cls->file, *site.method) + ": ";
}

void Linker::error(const Site& site, const std::string& text) {
    error(where(site) + text);
}

void Linker::warning(const Site& site, const std::string& text) {
    warnings_.push_back(where(site) + "warning: " + text);
}

bool inClassLibrary(const LoadedClass* cls) {
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
    return cls != nullptr && (cls->file.name.rfind("java/", 0) == 0 || cls->file.name.rfind("josx/", 0) == 0);
}

// Follows reachedFrom_ backwards from a library method to the instruction that first included it,
// until it arrives in a user's class. If main calls a library method that calls a second one, a
// problem in the second is traced back over two steps to the line in main. A chain that ends at a
// starting class has no such line, and the original site is returned. The step limit ends the walk
// even if the links formed a ring.
Site Linker::userSite(const Site& site) const {
    Site user = site;
    for (std::size_t steps = 0; inClassLibrary(user.cls) && user.method != nullptr && steps <= reachedFrom_.size(); ++steps) {
        auto from = reachedFrom_.find(user.method);
        if (from == reachedFrom_.end() || from->second.cls == nullptr) return site;
        user = from->second;
    }
    return inClassLibrary(user.cls) ? site : user;
}

// What the class library cannot do for a program (its Long printing needs
// 64-bit arithmetic, which a strict link refuses) is reported where the
// program calls it, once per place.
void Linker::refuse(const Site& site, const Refusal& r) {
    const std::string text = std::string(r.what) + " " + r.verb + " not supported (" + r.hint + ")";
    const Site user = userSite(site);
    // An unchanged site means the instruction is in the user's own code or no user's place was
    // found, so the plain message fits.
    if (user.cls == site.cls && user.method == site.method && user.pc == site.pc) {
        error(site, text);
        return;
    }
    const std::string place = where(user);
    // The key joins the place and the feature. A library method with ten refused instructions of
    // one kind, reached from one call, gives one message instead of ten.
    if (!refusedAtUserSites_.insert(place + r.what).second) return;
    error(place + "this call needs " + r.what + ", which " + r.verb + " not supported (" + r.hint + "), inside " +
          dotted(site.cls->file.name) + "." + site.method->name);
}

// The first 50 messages are kept, the 51st entry says there were too many, and later ones are
// dropped. The list is never empty after an error, which is what failed relies on.
void Linker::error(const std::string& text) {
    if (static_cast<int>(errors_.size()) < kMaxErrors) {
        errors_.push_back(text);
    } else if (static_cast<int>(errors_.size()) == kMaxErrors) {
        errors_.push_back("too many errors");
    }
}

// Returns the class, loading it with its superclass and interfaces on first use, or null after an
// error was recorded. Callers must test for null, but need not report anything themselves.
LoadedClass* Linker::loadClass(const std::string& name, const Site& site) {
    auto found = classes_.find(name);
    if (found != classes_.end()) return found->second.get();
    if (missing_.count(name) != 0) return nullptr;
    auto cls = std::make_unique<LoadedClass>();
    std::string why;
    switch (classPath_.load(name, cls->file, why)) {
    case ClassPath::Status::NotFound:
        missing_.insert(name);
        error(site, "class " + dotted(name) + " not found");
        return nullptr;
    case ClassPath::Status::Malformed:
        missing_.insert(name);
        // The text already names the file and the problem, so no site is put in front of it.
        error(why);
        return nullptr;
    case ClassPath::Status::Found:
        break;
    }
    LoadedClass* c = cls.get();
    c->included.assign(c->file.methods.size(), false);
    c->recordIndex.assign(c->file.methods.size(), -1);
    c->fields.assign(c->file.fields.size(), FieldSlot{});
    c->staticUsed.assign(c->file.fields.size(), false);
    // The class is registered before its superclass and interfaces are loaded. If a damaged
    // hierarchy leads back to this class, the inner call finds it here and the recursion ends.
    classes_[name] = std::move(cls);
    order_.push_back(c);

    Site own{c, nullptr, 0};
    if (!c->file.superName.empty()) c->super = loadClass(c->file.superName, own);
    for (const std::string& i : c->file.interfaces) {
        // An interface that failed to load is left out of the list, so the list holds no null
        // pointers.
        if (LoadedClass* iface = loadClass(i, own)) c->interfaces.push_back(iface);
    }
    // Static initializers are linked for each loaded class. Overridable methods are linked here
    // when a virtual call of their signature was seen before the class was loaded;
    // addVirtualSignature covers the opposite order. Both halves are needed, since either event
    // can come first.
    for (std::size_t i = 0; i < c->file.methods.size(); ++i) {
        const MethodInfo& m = c->file.methods[i];
        if (m.name == "<clinit>") {
            include(c, i);
        } else if (overridable(m) && virtualSignatures_.count(m.signature()) != 0) {
            include(c, i);
        }
    }
    return c;
}

// Marks the method before queueing it, so recursive methods and repeated calls enter the queue
// once and the scan comes to an end. Since emplace does not replace an entry, the first site that
// reached the method is kept.
void Linker::include(LoadedClass* cls, std::size_t method) {
    if (cls->included[method]) return;
    cls->included[method] = true;
    reachedFrom_.emplace(&cls->file.methods[method], scanning_);
    work_.emplace_back(cls, method);
}

// Dispatch goes by signature alone, so matching methods are taken from all loaded classes, also
// from those unrelated to the class named in the call. This may link a method that is never run,
// but it does not miss one that could be the target.
void Linker::addVirtualSignature(const std::string& signature) {
    if (!virtualSignatures_.insert(signature).second) return;
    for (std::size_t k = 0; k < order_.size(); ++k) {
        LoadedClass* c = order_[k];
        for (std::size_t i = 0; i < c->file.methods.size(); ++i) {
            const MethodInfo& m = c->file.methods[i];
            if (overridable(m) && m.signature() == signature) include(c, i);
        }
    }
}

// Looks through the class and its superclasses first, so the nearest declaration wins and an
// inherited body is preferred to an interface's declaration. The method found may be abstract,
// which scanInstruction allows for virtual calls and refuses for direct ones. The rewriting phase
// repeats the same search and so gets the same answer.
bool Linker::resolveMethod(LoadedClass* cls, const std::string& name, const std::string& desc, LoadedClass*& decl,
                           std::size_t& index) {
    for (LoadedClass* k = cls; k != nullptr; k = k->super) {
        for (std::size_t i = 0; i < k->file.methods.size(); ++i) {
            if (k->file.methods[i].name == name && k->file.methods[i].descriptor == desc) {
                decl = k;
                index = i;
                return true;
            }
        }
    }
    // Methods declared only by interfaces (abstract classes need not repeat them).
    std::vector<LoadedClass*> pending;
    for (LoadedClass* k = cls; k != nullptr; k = k->super) pending.insert(pending.end(), k->interfaces.begin(), k->interfaces.end());
    std::set<LoadedClass*> seen;
    while (!pending.empty()) {
        LoadedClass* k = pending.back();
        pending.pop_back();
        // An interface can be reached along several paths; each is searched once, which also ends
        // the loop if interfaces extend each other in a ring.
        if (!seen.insert(k).second) continue;
        for (std::size_t i = 0; i < k->file.methods.size(); ++i) {
            if (k->file.methods[i].name == name && k->file.methods[i].descriptor == desc) {
                decl = k;
                index = i;
                return true;
            }
        }
        pending.insert(pending.end(), k->interfaces.begin(), k->interfaces.end());
    }
    return false;
}

// Searches breadth first: the class itself, then its direct interfaces, then its superclass, and
// so on outwards. Constants declared in interfaces are found this way. The class that declares the
// field is returned in decl, and it may differ from the class the instruction names.
bool Linker::resolveField(LoadedClass* cls, const std::string& name, const std::string& desc, LoadedClass*& decl,
                          std::size_t& index) {
    std::set<LoadedClass*> seen;
    std::vector<LoadedClass*> pending{cls};
    while (!pending.empty()) {
        LoadedClass* k = pending.front();
        pending.erase(pending.begin());
        // The superclass is queued without a test, so a null for the root of the hierarchy is
        // dropped here.
        if (k == nullptr || !seen.insert(k).second) continue;
        for (std::size_t i = 0; i < k->file.fields.size(); ++i) {
            if (k->file.fields[i].name == name && k->file.fields[i].descriptor == desc) {
                decl = k;
                index = i;
                return true;
            }
        }
        pending.insert(pending.end(), k->interfaces.begin(), k->interfaces.end());
        pending.push_back(k->super);
    }
    return false;
}

// Checks one included method and walks its code instruction by instruction. Work on the rest of
// the method stops at the first damaged instruction, and since an error is then recorded, the
// later walks over the same code do not run.
void Linker::scan(LoadedClass* cls, std::size_t method) {
    const MethodInfo& m = cls->file.methods[method];
    Site site{cls, &m, 0};
    if (argumentWords(m.descriptor) < 0) {
        error(site, "malformed method descriptor");
        return;
    }
    if (m.isNative()) {
        // A native method must match an operation known to the machine by its name and descriptor;
        // the class that declares it plays no part in the lookup.
        int id = nativeId(m.signature());
        if (id < 0) {
            error(site, "native method has no operation in the virtual machine");
        } else {
            for (const NativeEntry& e : nativeTable()) {
                if (e.alias && m.signature() == e.signature && !m.isStatic())
                    error(site, "this native method must be static");
            }
        }
        return;
    }
    if (!m.hasCode) {
        if (!m.isAbstract()) error(site, "method has no code");
        return;
    }
    if (m.isSynchronized() && (m.isStatic() || m.isPrivate())) {
        // The machine enters the monitor of synchronized methods only on virtual calls.
        warning(site, std::string("synchronized has no effect on a ") + (m.isStatic() ? "static" : "private") +
                          " method on the brick (use a synchronized block)");
    }
    // Caught classes must be loaded even when no linked code creates such an object, because
    // linkMethod stores their class index in the handler record. A catch type of 0 catches
    // everything and names no class.
    for (const ExceptionEntry& x : m.exceptions) {
        if (x.catchType == 0) continue;
        std::string name;
        site.pc = x.handlerPc;
        if (cls->file.className(x.catchType, name)) loadClass(name, site);
    }
    std::size_t pc = 0;
    while (pc < m.code.size()) {
        std::size_t length = instructionLength(m.code, pc);
        if (length == 0) {
            error(Site{cls, &m, pc}, "damaged bytecode at position " + std::to_string(pc));
            return;
        }
        // The idiom must be stepped over as a whole. Taken one by one, its first instruction would
        // be refused as a class literal.
        if (std::size_t idiom = assertionStatusIdiom(cls->file, m.code, pc); idiom > 0) {
            pc += idiom;
            continue;
        }
        scanning_ = Site{cls, &m, pc};
        scanInstruction(cls, m, pc);
        pc += length;
    }
    if (!inClassLibrary(cls)) warnAboutAllocationsInLoops(cls, m);
}

// The brick has 16 KB and no garbage collector: an object made on every
// round of a loop soon fills it. The loops are the code between a backward
// branch and its target; an exception made to be thrown ends its loop.
void Linker::warnAboutAllocationsInLoops(LoadedClass* cls, const MethodInfo& m) {
    const std::vector<std::uint8_t>& code = m.code;
    std::vector<std::pair<std::size_t, std::size_t>> loops;  // first and last position
    // The first walk gathers the loops. A goto at position 20 with offset -12 jumps to 8, so
    // positions 8 to 20 count as a loop. An offset that would lead to a place before the method's
    // start is ignored.
    for (std::size_t pc = 0; pc < code.size();) {
        const std::size_t length = instructionLength(code, pc);
        if (length == 0) return;
        const std::uint8_t opcode = code[pc];
        if ((opcode >= IFEQ && opcode <= GOTO) || opcode == IFNULL || opcode == IFNONNULL) {
            const auto offset = static_cast<std::int16_t>(u2At(code, pc + 1));
            if (offset < 0 && std::size_t(-offset) <= pc) loops.emplace_back(pc - std::size_t(-offset), pc);
        }
        pc += length;
    }
    // One warning is given per source line, even when the line makes several objects. Without a
    // line table lineAt gives 0 for each position, so such a method gets a single warning.
    std::set<int> warned;
    for (std::size_t pc = 0; pc < code.size();) {
        const std::size_t length = instructionLength(code, pc);
        const std::uint8_t opcode = code[pc];
        bool makes = opcode == NEWARRAY || opcode == ANEWARRAY || opcode == MULTIANEWARRAY;
        if (opcode == NEW) {
            std::string name;
            const auto endsWith = [&name](const std::string& end) {
                return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
            };
            // Goes by the end of the class name alone, so no superclass has to be looked up.
            makes = cls->file.className(u2At(code, pc + 1), name) && !endsWith("Error") && !endsWith("Exception");
        }
        const bool inLoop = std::any_of(loops.begin(), loops.end(), [pc](const auto& l) { return pc >= l.first && pc <= l.second; });
        if (makes && inLoop && warned.insert(m.lineAt(pc)).second) {
            // Compilers commonly turn joining strings with + into a new StringBuilder, so the
            // source line may show no "new" at all. The message therefore speaks of a string in
            // this case.
            const bool text = opcode == NEW && [&] {
                std::string name;
                return cls->file.className(u2At(code, pc + 1), name) &&
                       (name == "java/lang/StringBuilder" || name == "java/lang/StringBuffer");
            }();
            warning(Site{cls, &m, pc}, std::string("this makes a new ") + (text ? "string" : "object") +
                                           " on every round of the loop; the brick has 16 KB of memory and no "
                                           "garbage collector (make it once, before the loop" +
                                           (text ? ", and reuse one StringBuffer for the text)" : ")"));
        }
        pc += length;
    }
}

// Checks one instruction and adds what it needs to the program. What rewrite later assumes is
// established here: references resolve, static and instance use match, and operands fit the
// image's formats. A new case in rewrite that looks something up therefore needs its check here.
void Linker::scanInstruction(LoadedClass* cls, const MethodInfo& m, std::size_t pc) {
    const std::vector<std::uint8_t>& code = m.code;
    const ClassFile& cf = cls->file;
    Site site{cls, &m, pc};
    std::uint8_t opcode = code[pc];
    if (Refusal r; refusal(opcode, options_.strict, r)) {
        refuse(site, r);
        return;
    }
    switch (opcode) {
    case LDC:
    case LDC_W:
    case LDC2_W: {
        // ldc has a one-byte index, while ldc_w and ldc2_w have two bytes.
        std::uint16_t index = opcode == LDC ? code[pc + 1] : u2At(code, pc + 1);
        if (index == 0 || index >= cf.pool.size()) {
            error(site, "bad constant index");
            return;
        }
        const CpEntry& e = cf.pool[index];
        bool wide = opcode == LDC2_W;
        if (e.tag == CpTag::Class) {
            // Only the assertion idiom may load a class literal, and scan has stepped over that
            // before coming here.
            error(site, "a class literal (Foo.class) is not supported: the brick has no class objects");
        } else if (wide ? (e.tag != CpTag::Long && e.tag != CpTag::Double)
                        : (e.tag != CpTag::Integer && e.tag != CpTag::Float && e.tag != CpTag::String)) {
            error(site, "this kind of constant is not supported (the class file is damaged or from a newer compiler)");
        } else if (e.tag == CpTag::String) {
            const CpEntry* text = cf.entry(e.first, CpTag::Utf8);
            if (text == nullptr) {
                error(site, "bad string constant");
            } else if (text->chars.size() > 255) {
                error(site, "string constant of " + std::to_string(text->chars.size()) +
                                " characters is too long (at most 255 on the brick: split it, and join the parts "
                                "with a StringBuffer)");
            } else {
                for (char32_t c : text->chars) {
                    // constantIndex keeps the low eight bits of each character, so a larger one
                    // would turn into a different character. One message per string is enough,
                    // hence the break.
                    if (c > 255) {
                        error(site, "string constant with a character above 255 is not supported (the brick keeps "
                                    "8-bit characters: use characters up to \\u00ff)");
                        break;
                    }
                }
            }
        }
        return;
    }
    case GETSTATIC:
    case PUTSTATIC:
    case GETFIELD:
    case PUTFIELD: {
        MemberRef ref;
        // The tag test keeps a method reference from being accepted as the operand of a field
        // instruction.
        if (!cf.memberRef(u2At(code, pc + 1), ref) || cf.pool[u2At(code, pc + 1)].tag != CpTag::Fieldref) {
            error(site, "bad field reference");
            return;
        }
        LoadedClass* owner = loadClass(ref.owner, site);
        if (owner == nullptr) return;
        LoadedClass* decl = nullptr;
        std::size_t index = 0;
        if (!resolveField(owner, ref.name, ref.descriptor, decl, index)) {
            error(site, "field " + dotted(ref.owner) + "." + ref.name + " not found");
            return;
        }
        bool wantStatic = opcode == GETSTATIC || opcode == PUTSTATIC;
        if (decl->file.fields[index].isStatic() != wantStatic) {
            error(site, "field " + dotted(ref.owner) + "." + ref.name + (wantStatic ? " is not static" : " is static"));
            return;
        }
        // Marks the field in the class that declares it, so an inherited static gets one place
        // however it is named. Statics without this mark are left out of the image.
        if (wantStatic) decl->staticUsed[index] = true;
        return;
    }
    case INVOKEVIRTUAL:
    case INVOKEINTERFACE:
    case INVOKESPECIAL:
    case INVOKESTATIC: {
        MemberRef ref;
        std::uint16_t index = u2At(code, pc + 1);
        if (!cf.memberRef(index, ref) || cf.pool[index].tag == CpTag::Fieldref) {
            error(site, "bad method reference");
            return;
        }
        if (argumentWords(ref.descriptor) < 0) {
            error(site, "malformed method descriptor " + ref.descriptor);
            return;
        }
        // An array type can be the named owner of a method, as in "[I". Arrays inherit their
        // methods from java/lang/Object, so the search goes on there, and rewrite makes the same
        // replacement for direct calls.
        if (!ref.owner.empty() && ref.owner[0] == '[') {
            if (ref.name == "clone") {
                error(site, "clone of an array is not supported (copy the elements in a loop)");
                return;
            }
            ref.owner = "java/lang/Object";
        }
        LoadedClass* owner = loadClass(ref.owner, site);
        if (owner == nullptr) return;
        LoadedClass* decl = nullptr;
        std::size_t method = 0;
        if (!resolveMethod(owner, ref.name, ref.descriptor, decl, method)) {
            error(site, "method " + dotted(ref.owner) + "." + ref.name + ref.descriptor + " not found");
            return;
        }
        const MethodInfo& target = decl->file.methods[method];
        if (opcode == INVOKEVIRTUAL || opcode == INVOKEINTERFACE) {
            if (target.isStatic()) {
                error(site, "method " + dotted(ref.owner) + "." + ref.name + " is static");
                return;
            }
            // The arguments are counted in words without the receiver: (IJ)V has 1 + 2 = 3.
            if (argumentWords(ref.descriptor) > img::operand::kMaxArgumentWords) {
                error(site, "a virtual call with more than 15 argument words is not supported (pass fewer arguments)");
                return;
            }
            // The method found above only proves that the call is valid. Which bodies are linked
            // depends on the signature, since the object's class is not known until run time.
            addVirtualSignature(ref.name + ref.descriptor);
        } else {
            if (target.isStatic() != (opcode == INVOKESTATIC)) {
                error(site, "method " + dotted(ref.owner) + "." + ref.name + (target.isStatic() ? " is static" : " is not static"));
                return;
            }
            if (target.isAbstract()) {
                error(site, "method " + dotted(ref.owner) + "." + ref.name + " is abstract");
                return;
            }
            // A direct call has exactly one target, so that method alone is included.
            include(decl, method);
        }
        return;
    }
    case NEW:
    case CHECKCAST:
    case INSTANCEOF: {
        std::string name;
        if (!cf.className(u2At(code, pc + 1), name)) {
            error(site, "bad class reference");
            return;
        }
        // A cast to an array type is accepted here without a class to load, because rewrite
        // replaces it with nops.
        if (name[0] == '[') {
            if (opcode == INSTANCEOF) {
                error(site, "instanceof with an array type is not supported (keep the array's type in a variable of that type)");
            } else if (opcode == NEW) {
                error(site, "bad class reference");
            }
            return;
        }
        loadClass(name, site);
        return;
    }
    // The element class is not loaded: the rewritten instruction makes a plain array of references
    // and does not name it.
    case ANEWARRAY: {
        std::string name;
        if (!cf.className(u2At(code, pc + 1), name)) error(site, "bad class reference");
        return;
    }
    case MULTIANEWARRAY: {
        std::string name;
        int type = 0, dims = 0;
        // The instruction may size fewer dimensions than the type has, but at least one. For new
        // int[3][4][] the type is "[[[I" with 3 dimensions and the count is 2, which is accepted.
        if (!cf.className(u2At(code, pc + 1), name) || !arrayElement(name, type, dims) || code[pc + 3] == 0 ||
            code[pc + 3] > dims) {
            error(site, "bad multianewarray");
        }
        return;
    }
    case WIDE: {
        bool fits = false;
        if (code[pc + 1] == IINC) {
            std::uint16_t local = u2At(code, pc + 2);
            auto amount = static_cast<std::int16_t>(u2At(code, pc + 4));
            // rewrite splits the amount over two iinc instructions, each with a signed byte. 254
            // becomes 127 + 127 and -256 becomes -128 + -128, while 255 would need a 128 and does
            // not fit. Other wide instructions leave fits false and are refused.
            fits = local <= 255 && amount >= -256 && amount <= 254;
        }
        if (!fits) {
            error(site, "more than 256 local variables, or adding more than 254 to a local variable at once, is not "
                        "supported (use fewer local variables, and add at most 254 at once)");
        }
        return;
    }
    default:
        return;
    }
}

// Must run after the work queue is empty, because a later scan could still add the signature of a
// call. An interface method with a body is accepted as long as no virtual call uses its signature.
void Linker::checkDefaultMethods() {
    for (LoadedClass* c : order_) {
        if (!c->file.isInterface()) continue;
        for (const MethodInfo& m : c->file.methods) {
            if (!m.isStatic() && !m.isAbstract() && m.name != "<clinit>" && virtualSignatures_.count(m.signature()) != 0) {
                error(Site{c, &m, 0}, "default methods are not supported (implement the method in each class)");
            }
        }
    }
}

// The well-known classes get fixed indices, which are their positions in the name table. An
// optional one that was not loaded leaves a null in byIndex_, so the classes after it keep their
// numbers. The others follow in load order, which makes the numbering the same on each run with
// the same input.
void Linker::assignClassIndices() {
    byIndex_.assign(img::kWellKnownClassCount, nullptr);
    for (int i = 0; i < img::kWellKnownClassCount; ++i) {
        auto found = classes_.find(img::kWellKnownClassNames[i]);
        if (found != classes_.end()) {
            found->second->index = i;
            byIndex_[i] = found->second.get();
        } else if (i <= img::kLastEssentialClass) {
            error(std::string("class ") + dotted(img::kWellKnownClassNames[i]) + " not found: the class library is incomplete");
        }
    }
    for (LoadedClass* c : order_) {
        if (c->index >= 0) continue;
        c->index = static_cast<int>(byIndex_.size());
        byIndex_.push_back(c);
    }
    if (static_cast<int>(byIndex_.size()) > kMaxClasses) {
        error("the program uses " + std::to_string(byIndex_.size()) + " classes, more than a program image holds (256)");
    }
}

// Gives the instance fields their byte offsets, superclass first, so an inherited field has the
// same offset in each subclass. Calls for a class already done return at once, so the order in
// which run asks does not matter.
void Linker::layOut(LoadedClass* cls) {
    if (cls->layoutState == 2) return;
    // Meeting a class whose layout is still in progress means that its chain of superclasses leads
    // back to it.
    if (cls->layoutState == 1) {
        error("class " + dotted(cls->file.name) + " inherits from itself");
        return;
    }
    cls->layoutState = 1;
    int at = 4;
    if (cls->super != nullptr) {
        layOut(cls->super);
        at = cls->super->instanceEnd;
    }
    if (cls->index == img::kThreadClass && at < kThreadFieldsStart) at = kThreadFieldsStart;
    if (!cls->file.isInterface()) {
        for (std::size_t i = 0; i < cls->file.fields.size(); ++i) {
            const FieldInfo& f = cls->file.fields[i];
            if (f.isStatic()) continue;
            int type = fieldTypeCode(f.descriptor);
            if (type < 0) {
                error(cls->file.displayFile() + ": " + dotted(cls->file.name) + "." + f.name + ": malformed field descriptor");
                continue;
            }
            int size = img::typeSize(type);
            int align = size < 4 ? size : 4;
            // Rounds up to the field's own size, but to no more than 4. From offset 5 a short goes
            // to 6 and an int to 8, since (5 + 3) / 4 * 4 = 8; an eight-byte long also needs a
            // multiple of 4 only.
            at = (at + align - 1) / align * align;
            if (at > img::operand::kMaxFieldOffset) {
                error(cls->file.displayFile() + ": " + dotted(cls->file.name) + "." + f.name +
                      ": the object is too large (fields must lie within its first 4096 bytes)");
                // The link has failed already; starting again from 0 keeps each following field
                // from repeating the message.
                at = 0;
            }
            cls->fields[i] = FieldSlot{type, at};
            at += size;
        }
    }
    // The end is not rounded, so a subclass can use the gap: after a superclass ending at 5, a
    // byte field goes to 5.
    cls->instanceEnd = at;
    cls->layoutState = 2;
}

void Linker::checkWellKnownLayout() {
    // The engine writes the string's characters and the poller's change mask
    // into the first field; a class library that declares them otherwise would
    // have its data overwritten.
    auto firstField = [](const LoadedClass* c) -> const FieldSlot* {
        // Goes by declaration order, as layOut does, and skips statics. The layouts must be
        // finished before this is called, since it compares the positions stored there.
        for (std::size_t i = 0; i < c->file.fields.size(); ++i) {
            if (!c->file.fields[i].isStatic()) return &c->fields[i];
        }
        return nullptr;
    };
    if (LoadedClass* s = byIndex_.size() > img::kStringClass ? byIndex_[img::kStringClass] : nullptr) {
        const FieldSlot* f = firstField(s);
        if (f == nullptr || f->position != img::kStringValueOffset || f->typeCode != img::kReference)
            error("java.lang.String must declare its char array as its first field");
    }
    // The class is looked up by name because it has no fixed index, and a program that does not
    // use it is not checked.
    auto poller = classes_.find(kPollerClass);
    if (poller != classes_.end()) {
        const FieldSlot* f = firstField(poller->second.get());
        if (f == nullptr || f->position != img::kPollerChangedOffset || f->typeCode != img::kShort)
            error("josx.platform.rcx.Poller must declare a short as its first field");
    }
}

// Packs the statics in use into one area, class by class in index order, with the alignment rule
// that layOut uses. After a byte at offset 0, an int goes to 4 and the area ends at 8.
void Linker::assignStatics() {
    for (LoadedClass* c : byIndex_) {
        if (c == nullptr) continue;
        for (std::size_t i = 0; i < c->file.fields.size(); ++i) {
            if (!c->staticUsed[i]) continue;
            int type = fieldTypeCode(c->file.fields[i].descriptor);
            if (type < 0) {
                error(c->file.displayFile() + ": " + dotted(c->file.name) + "." + c->file.fields[i].name +
                      ": malformed field descriptor");
                continue;
            }
            int size = img::typeSize(type);
            int align = size < 4 ? size : 4;
            staticBytes_ = (staticBytes_ + align - 1) / align * align;
            // Tests the last byte of the field, so a field that begins inside the limit but ends
            // beyond it is refused. The function then returns, since going on would only repeat
            // the error.
            if (staticBytes_ + size - 1 > img::kMaxStaticOffset || statics_.size() >= 256) {
                error("the program has too many static fields (at most 256, within 4096 bytes)");
                return;
            }
            // For a static the slot holds its number in statics_, which the instruction will
            // carry; the byte offset is kept in the LinkedStatic record.
            c->fields[i] = FieldSlot{type, static_cast<int>(statics_.size())};
            statics_.push_back(LinkedStatic{u8(type), static_cast<std::uint16_t>(staticBytes_)});
            staticBytes_ += size;
        }
    }
}

int Linker::signatureId(const std::string& signature) {
    auto found = signatureIds_.find(signature);
    if (found != signatureIds_.end()) return found->second;
    int id = nextSignatureId_++;
    // The test for equality reports the overflow once, when the first id beyond the limit is given
    // out. This can happen while the bytecode is being rewritten, so run has to test for errors
    // again before writing the image.
    if (id == img::operand::kMaxSignatureId + 1) error("the program uses more than 4096 method signatures");
    signatureIds_[signature] = id;
    return id;
}

void Linker::assignMethodRecords() {
    // These ids are fixed by the image format and must be entered before signatureId is first
    // called, or the same signatures would get new numbers from the counter.
    signatureIds_[img::kMainSignature] = img::kSigMain;
    signatureIds_[img::kRunSignature] = img::kSigRun;
    signatureIds_[img::kClinitSignature] = img::kSigClinit;
    for (const NativeEntry& e : nativeTable()) {
        if (!e.alias) signatureIds_[e.signature] = e.id;
    }
    for (LoadedClass* c : byIndex_) {
        if (c == nullptr) continue;
        int records = 0;
        for (std::size_t i = 0; i < c->file.methods.size(); ++i) {
            if (!c->included[i]) continue;
            // Only included methods are counted. If methods 0 and 2 of a file are included, they
            // get records 0 and 1, and buildProgram must add them in this same order for direct
            // calls to reach the right one.
            c->recordIndex[i] = records++;
        }
        if (records > 255) {
            error(c->file.displayFile() + ": " + dotted(c->file.name) + ": more than 255 linked methods in one class");
        }
    }
}

// Returns the number of a constant and adds it when it is new. During collectConstants it fills
// the table; during rewriting the same call finds the entries made then, so the numbers no longer
// change.
int Linker::constantIndex(const ClassFile& cf, std::uint16_t poolIndex) {
    const CpEntry& e = cf.pool[poolIndex];
    LinkedConstant k;
    auto putWord = [&](std::uint32_t w) {
        // Stores the most significant byte first: 0x12345678 becomes 12 34 56 78.
        for (int shift = 24; shift >= 0; shift -= 8) k.value.push_back(static_cast<std::uint8_t>(w >> shift));
    };
    switch (e.tag) {
    case CpTag::Integer:
        k.type = img::kConstantInt;
        putWord(e.word);
        break;
    case CpTag::Float:
        k.type = img::kConstantFloat;
        putWord(e.word);
        break;
    case CpTag::Long:
        k.type = img::kLong;
        putWord(e.word);
        putWord(e.lowWord);
        break;
    case CpTag::Double: {
        // A double lives as a float in its upper (second) word.
        std::uint64_t bits = static_cast<std::uint64_t>(e.word) << 32 | e.lowWord;
        double d = 0;
        static_assert(sizeof d == sizeof bits, "IEEE double");
        std::memcpy(&d, &bits, sizeof d);
        // Precision is lost here on purpose of the format above: 1.0 is stored as four zero bytes
        // and then 3F 80 00 00. Two doubles that round to the same float end up as one constant.
        float f = static_cast<float>(d);
        std::uint32_t fbits = 0;
        std::memcpy(&fbits, &f, sizeof f);
        k.type = img::kDouble;
        putWord(0);
        putWord(fbits);
        break;
    }
    case CpTag::String: {
        const CpEntry* text = cf.entry(e.first, CpTag::Utf8);
        k.type = img::kConstantString;
        if (text != nullptr) {
            // The cast drops nothing, since scanInstruction has refused characters above 255.
            for (char32_t c : text->chars) k.value.push_back(static_cast<std::uint8_t>(c));
        }
        break;
    }
    default:
        return -1;
    }
    auto key = std::make_pair(static_cast<int>(k.type), k.value);
    auto found = constantIds_.find(key);
    if (found != constantIds_.end()) return found->second;
    int id = static_cast<int>(constants_.size());
    constantIds_[key] = id;
    constants_.push_back(std::move(k));
    return id;
}

void Linker::collectConstants() {
    // One-word constants come first: ldc can only name the first 256.
    for (int pass = 0; pass < 2; ++pass) {
        for (LoadedClass* c : byIndex_) {
            if (c == nullptr) continue;
            for (std::size_t i = 0; i < c->file.methods.size(); ++i) {
                const MethodInfo& m = c->file.methods[i];
                if (!c->included[i] || !m.hasCode) continue;
                for (std::size_t pc = 0; pc < m.code.size();) {
                    std::size_t length = instructionLength(m.code, pc);
                    if (length == 0) break;
                    std::uint8_t opcode = m.code[pc];
                    if (std::size_t idiom = assertionStatusIdiom(c->file, m.code, pc); idiom > 0) {
                        pc += idiom;
                        continue;
                    }
                    if (pass == 0 && (opcode == LDC || opcode == LDC_W)) {
                        // The result is not needed yet; the call is made to give the constant its
                        // number. ldc_w is counted with ldc because rewrite shortens it to that
                        // form.
                        constantIndex(c->file, opcode == LDC ? m.code[pc + 1] : u2At(m.code, pc + 1));
                    } else if (pass == 1 && opcode == LDC2_W) {
                        constantIndex(c->file, u2At(m.code, pc + 1));
                    }
                    pc += length;
                }
            }
        }
    }
    if (constants_.size() > 65535) error("the program has too many constants");
}

// Replaces constant pool indices with the image's own operands. Each instruction keeps its length,
// with nops filling what a shorter form leaves over, so branch offsets, handler ranges and line
// tables stay valid. The lookups are used without null tests because scanInstruction has already
// made them successfully for the same bytes.
void Linker::rewrite(LoadedClass* cls, const MethodInfo& m, std::vector<std::uint8_t>& code) {
    const ClassFile& cf = cls->file;
    auto put = [&](std::size_t at, img::operand::Bytes operand) {
        code[at] = operand.high;
        code[at + 1] = operand.low;
    };
    for (std::size_t pc = 0; pc < code.size();) {
        std::size_t length = instructionLength(code, pc);
        if (std::size_t idiom = assertionStatusIdiom(cf, code, pc); idiom > 0) {
            // Pushes the int 0, which is false, where the call would have left its result. A
            // five-byte idiom becomes iconst_0 and four nops.
            code[pc] = ICONST_0;
            std::fill(code.begin() + static_cast<std::ptrdiff_t>(pc + 1), code.begin() + static_cast<std::ptrdiff_t>(pc + idiom), NOP);
            pc += idiom;
            continue;
        }
        Site site{cls, &m, pc};
        std::uint8_t opcode = code[pc];
        switch (opcode) {
        case LDC:
        case LDC_W: {
            int id = constantIndex(cf, opcode == LDC ? code[pc + 1] : u2At(code, pc + 1));
            if (id > img::operand::kMaxLdcConstant) {
                error(site, "too many int, float and string constants (at most 256 in a program)");
                break;
            }
            code[pc] = LDC;
            code[pc + 1] = u8(id);
            // ldc_w takes three bytes and ldc two, so the third becomes a nop.
            if (opcode == LDC_W) code[pc + 2] = NOP;
            break;
        }
        case LDC2_W: {
            put(pc + 1, img::operand::wideConstant(constantIndex(cf, u2At(code, pc + 1))));
            break;
        }
        case GETSTATIC:
        case PUTSTATIC:
        case GETFIELD:
        case PUTFIELD: {
            MemberRef ref;
            cf.memberRef(u2At(code, pc + 1), ref);
            LoadedClass* decl = nullptr;
            std::size_t index = 0;
            resolveField(classes_[ref.owner].get(), ref.name, ref.descriptor, decl, index);
            const FieldSlot& slot = decl->fields[index];
            if (opcode == GETSTATIC || opcode == PUTSTATIC) {
                // Uses the index of the declaring class, which can be a superclass or an interface
                // of the one named in the source.
                put(pc + 1, img::operand::staticField(decl->index, slot.position));
            } else {
                put(pc + 1, img::operand::field(slot.typeCode, slot.position));
            }
            break;
        }
        case INVOKEVIRTUAL:
        case INVOKEINTERFACE: {
            MemberRef ref;
            cf.memberRef(u2At(code, pc + 1), ref);
            int id = signatureId(ref.name + ref.descriptor);
            code[pc] = INVOKEVIRTUAL;
            put(pc + 1, img::operand::virtualCall(argumentWords(ref.descriptor), id));
            if (opcode == INVOKEINTERFACE) {
                // Dispatch is by signature id either way; the nops keep every code position.
                code[pc + 3] = NOP;
                code[pc + 4] = NOP;
            }
            break;
        }
        case INVOKESPECIAL:
        case INVOKESTATIC: {
            MemberRef ref;
            cf.memberRef(u2At(code, pc + 1), ref);
            if (!ref.owner.empty() && ref.owner[0] == '[') ref.owner = "java/lang/Object";
            LoadedClass* decl = nullptr;
            std::size_t index = 0;
            resolveMethod(classes_[ref.owner].get(), ref.name, ref.descriptor, decl, index);
            // The record index is set because scanning included this method, and only included
            // methods have one.
            put(pc + 1, img::operand::directCall(decl->index, decl->recordIndex[index]));
            break;
        }
        case NEW:
        case CHECKCAST:
        case INSTANCEOF: {
            std::string name;
            cf.className(u2At(code, pc + 1), name);
            if (name[0] == '[') {
                // The brick cannot check array types: the reference passes unchanged.
                code[pc] = code[pc + 1] = code[pc + 2] = NOP;
            } else {
                put(pc + 1, img::operand::classReference(classes_[name]->index));
            }
            break;
        }
        case ANEWARRAY:
            // anewarray takes three bytes and newarray two. The class index is dropped, and the
            // type code for references takes its place.
            code[pc] = NEWARRAY;
            code[pc + 1] = img::kReference;
            code[pc + 2] = NOP;
            break;
        case MULTIANEWARRAY: {
            std::string name;
            int type = 0, dims = 0;
            cf.className(u2At(code, pc + 1), name);
            arrayElement(name, type, dims);
            // Only the two index bytes are replaced. The last byte, which says how many sizes are
            // on the stack, stays as it was.
            put(pc + 1, img::operand::multiArray(type, dims));
            break;
        }
        case WIDE: {
            // wide iinc n, c  ->  iinc n, c1; iinc n, c2 with c1 + c2 = c
            std::uint16_t local = u2At(code, pc + 2);
            int amount = static_cast<std::int16_t>(u2At(code, pc + 4));
            // The wide form takes six bytes, as much as two plain iinc instructions. An amount of
            // 7 becomes 3 and 4, and -255 becomes -127 and -128.
            int first = amount / 2;
            int second = amount - first;
            std::uint8_t bytes[6] = {IINC, u8(local), u8(first), IINC, u8(local), u8(second)};
            std::copy(bytes, bytes + 6, code.begin() + static_cast<std::ptrdiff_t>(pc));
            break;
        }
        default:
            break;
        }
        pc += length;
    }
}

LinkedMethod Linker::linkMethod(LoadedClass* cls, std::size_t index) {
    const MethodInfo& m = cls->file.methods[index];
    Site site{cls, &m, 0};
    LinkedMethod out;
    // An instance method receives its object as an extra word: (IJ)V takes 3 words when static and
    // 4 otherwise.
    int parameters = argumentWords(m.descriptor) + (m.isStatic() ? 0 : 1);
    if (parameters > 255 || m.maxLocals > 255 || m.maxStack > 255) {
        error(site, "too many parameters, local variables or operand stack words (at most 255 each)");
    }
    out.parameterWords = u8(parameters);
    out.flags = u8((m.isNative() ? img::methodrec::kFlagNative : 0) |
                   (m.isSynchronized() ? img::methodrec::kFlagSynchronized : 0));
    if (m.isNative()) {
        int id = nativeId(m.signature());
        // For a native method this field holds the number of the operation to run. It has no code
        // of its own, so its locals are just its parameters.
        out.signatureId = static_cast<std::uint16_t>(id < 0 ? 0 : id);
        out.localWords = out.parameterWords;
        return out;
    }
    out.signatureId = static_cast<std::uint16_t>(signatureId(m.signature()));
    out.localWords = u8(m.maxLocals);
    out.maxOperandWords = u8(m.maxStack);
    out.code = m.code;
    rewrite(cls, m, out.code);
    for (std::size_t pc = 0; pc < out.code.size();) {
        const std::size_t length = instructionLength(out.code, pc);
        if (length == 0) break;
        // The class file pads a switch so that its operands lie at a multiple of four from the
        // start of the code. They are aligned in the image too only if the code itself starts on
        // such a multiple, which this flag asks of writeImage.
        if (out.code[pc] == TABLESWITCH || out.code[pc] == LOOKUPSWITCH) out.alignCode = true;
        pc += length;
    }
    if (m.exceptions.size() > 255) error(site, "more than 255 exception handlers in one method");
    for (const ExceptionEntry& x : m.exceptions) {
        LinkedHandler h;
        h.startPc = img::exceptionrec::startPcFor(x.startPc);
        h.endPc = x.endPc;
        h.handlerPc = x.handlerPc;
        if (x.catchType != 0) {
            std::string name;
            cls->file.className(x.catchType, name);
            h.catchClass = u8(classes_[name]->index);
        } else {
            h.catchClass = img::kRootClass;  // every object is an instance of the root class
        }
        // The order of the table is kept, because the first entry that matches is the one that
        // applies in Java.
        out.handlers.push_back(h);
    }
    return out;
}

// Fills the program and the debug map side by side. Both use the class index as position, and
// within a class both take the included methods in file order, which is the order of recordIndex.
void Linker::buildProgram() {
    program_.classes.resize(byIndex_.size());
    debugMap_.classes.resize(byIndex_.size());
    for (std::size_t ci = 0; ci < byIndex_.size(); ++ci) {
        LoadedClass* c = byIndex_[ci];
        LinkedClass& out = program_.classes[ci];
        DebugMap::Class& named = debugMap_.classes[ci];
        if (c == nullptr) {
            // A placeholder: an empty class below the root.
            if (ci < static_cast<std::size_t>(img::kWellKnownClassCount)) named.name = dotted(img::kWellKnownClassNames[ci]);
            // The default record stays in place, so the classes behind it keep their indices.
            continue;
        }
        named.name = dotted(c->file.name);
        named.sourceFile = c->file.sourceFile;
        // Sizes are stored in two-byte words and rounded up: an object ending at byte 9 takes 5
        // words.
        out.instanceWords = static_cast<std::uint16_t>((c->instanceEnd + 1) / 2);
        out.superclass = u8(c->super != nullptr ? c->super->index : img::kRootClass);
        out.flags = u8(c->file.isInterface() ? img::classrec::kFlagInterface : 0);
        for (std::size_t i = 0; i < c->file.methods.size(); ++i) {
            if (!c->included[i]) continue;
            const MethodInfo& m = c->file.methods[i];
            if (m.name == "<clinit>") out.flags |= img::classrec::kFlagHasClinit;
            out.methods.push_back(linkMethod(c, i));
            // Linking keeps every instruction where it was, so the class
            // file's line table holds for the image's code too.
            DebugMap::Method method;
            method.signatureId = out.methods.back().signatureId;
            method.name = m.name;
            method.descriptor = m.descriptor;
            for (const LineNumber& ln : m.lines) method.lines.emplace_back(ln.startPc, ln.line);
            std::sort(method.lines.begin(), method.lines.end());
            // After sorting, entries with the same start stand together with the smallest line
            // first, and that one is kept: of (4, 10) and (4, 12) only (4, 10) stays.
            method.lines.erase(std::unique(method.lines.begin(), method.lines.end(),
                                           [](const auto& a, const auto& b) { return a.first == b.first; }),
                               method.lines.end());
            named.methods.push_back(std::move(method));
        }
    }
    program_.constants = constants_;
    program_.statics = statics_;
    program_.staticBytes = static_cast<std::uint16_t>(staticBytes_);
}

// Runs the phases in order. The entry class may be given with dots or slashes. The result is
// either a complete image with its program and debug map, or the list of errors with an empty
// image; warnings are returned in both cases.
LinkResult Linker::run(const std::string& entryName) {
    LinkResult result;
    std::string entry = entryName;
    for (char& c : entry) {
        if (c == '.') c = '/';
    }
    for (int i = 0; i < img::kWellKnownClassCount; ++i) {
        if (i > img::kLastEssentialClass) {
            ClassFile probe;
            std::string why;
            // Optional classes are probed first, because loadClass would record an absent one as
            // an error. One that is present but damaged goes on to loadClass and is reported
            // there.
            if (classPath_.load(img::kWellKnownClassNames[i], probe, why) == ClassPath::Status::NotFound) continue;
        }
        loadClass(img::kWellKnownClassNames[i], Site{});
    }
    // The machine calls this method itself, so no instruction may name it. Without this line the
    // run methods of threads could be left out.
    addVirtualSignature(img::kRunSignature);  // the body of every started thread
    LoadedClass* entryClass = loadClass(entry, Site{});
    if (entryClass != nullptr) {
        bool found = false;
        for (std::size_t i = 0; i < entryClass->file.methods.size(); ++i) {
            const MethodInfo& m = entryClass->file.methods[i];
            if (m.signature() == img::kMainSignature && m.isStatic()) {
                include(entryClass, i);
                found = true;
            }
        }
        if (!found) error(entryClass->file.displayFile() + ": class " + dotted(entry) + " has no method public static void main(String[])");
    }
    while (!work_.empty()) {
        // Copies the pair, since pop_front destroys the element it came from. Scanning adds to the
        // back of the queue while the loop runs.
        auto [cls, method] = work_.front();
        work_.pop_front();
        scan(cls, method);
    }
    checkDefaultMethods();
    // From here on each phase depends on the one before: layouts need the class indices, statics
    // the layout rules, and rewriting needs all numbers. The repeated tests stop the chain as soon
    // as one phase reports an error.
    if (!failed()) assignClassIndices();
    if (!failed()) {
        for (LoadedClass* c : byIndex_) {
            if (c != nullptr) layOut(c);
        }
        checkWellKnownLayout();
    }
    if (!failed()) assignStatics();
    if (!failed()) assignMethodRecords();
    if (!failed()) collectConstants();
    if (!failed()) {
        // The entry class cannot be null here, because a failed load has recorded an error.
        program_.entryClass = u8(entryClass->index);
        program_.features = options_.strict ? 0 : img::header::kFeatureJvmLongs;
        buildProgram();
    }
    std::string why;
    // buildProgram can add errors of its own, so the state is tested again before anything is
    // written.
    if (!failed() && !writeImage(program_, result.image, why)) error(why);
    result.ok = !failed();
    result.errors = errors_;
    result.warnings = warnings_;
    if (result.ok) {
        result.program = program_;
        // The debug map takes the finished bytes, so this has to come after writeImage.
        debugMap_.setImage(result.image.data(), result.image.size());
        result.debugMap = debugMap_;
    } else {
        result.image.clear();
    }
    return result;
}

}  // namespace

LinkResult linkProgram(const ClassPath& classPath, const std::string& entryClass, const LinkOptions& options) {
    // A Linker collects its state during run and does not clear it, so each link gets a new one.
    Linker linker(classPath, options);
    return linker.run(entryClass);
}

}  // namespace vandu::lejos
