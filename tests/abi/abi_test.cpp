// The shared library as a host sees it: loaded by its file name, every export
// looked up by its string name and called through a pointer of the exact type
// a host declares. In the 32-bit build a small assembly routine calls each
// export with the stack aligned or misaligned and measures how many argument
// bytes the callee removed.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "merux.h"

namespace {

// The convention a host on this platform must use, spelled out independently
// of the header: callee-pops on 32-bit x86.
#if defined(__i386__)
#define HOST_CALL __attribute__((stdcall))
#else
#define HOST_CALL
#endif

using VersionFn = void(HOST_CALL*)(int*, int*);
using NamesFn = void(HOST_CALL*)(char*);
using FormsFn = void(HOST_CALL*)(char*, const int*);

static_assert(std::is_same_v<decltype(&::MERUXVERSION), VersionFn>);
static_assert(std::is_same_v<decltype(&::COMPNAMES), NamesFn>);
static_assert(std::is_same_v<decltype(&::COMPNAMES2), NamesFn>);
static_assert(std::is_same_v<decltype(&::FORMLIST), FormsFn>);
static_assert(std::is_same_v<decltype(&::FORMLIST2), FormsFn>);

constexpr int LISTBUF = MERUX_LISTBUF;

// The library, loaded once by its file name. A load failure fails every test
// that uses it (in the test's own body, so that it counts as a failure).
void* library() {
    static void* const handle = dlopen(MERUX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// The export of that name, or a failure.
template <class F>
F sym(const char* name) {
    void* const h = library();
    if (!h) {
        ADD_FAILURE() << MERUX_LIBRARY_FILE << " not loaded: " << dlerror();
        return nullptr;
    }
    void* const p = dlsym(h, name);
    EXPECT_NE(p, nullptr) << name << ": " << dlerror();
    return reinterpret_cast<F>(p);
}

// A list buffer with guard bytes on both sides, to see that a list routine
// writes exactly its 20000 bytes.
struct GuardedBuf {
    static constexpr int GUARD = 64;
    static constexpr char FILL = '\x01';
    char raw[GUARD + LISTBUF + GUARD];
    GuardedBuf() { std::memset(raw, FILL, sizeof raw); }
    char* buf() { return raw + GUARD; }
    bool guardsIntact() const {
        for (int k = 0; k < GUARD; ++k)
            if (raw[k] != FILL || raw[GUARD + LISTBUF + k] != FILL) return false;
        return true;
    }
    // The list text: everything up to the last non-blank byte.
    std::string text() const {
        const char* b = raw + GUARD;
        int n = LISTBUF;
        while (n > 0 && b[n - 1] == ' ') --n;
        return std::string(b, n);
    }
    // Everything after the list text is blank.
    bool blankAfter(int L) const {
        const char* b = raw + GUARD;
        for (int k = L; k < LISTBUF; ++k)
            if (b[k] != ' ') return false;
        return true;
    }
};

TEST(Abi, VersionIsThreeZeroWhateverTheArgumentsHeld) {
    auto version = sym<VersionFn>("MERUXVERSION");
    ASSERT_NE(version, nullptr);
    int major = -77, minor = 12345;
    version(&major, &minor);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 0);
}

// Each list routine by its export name: length of the list text, its first and
// last entries, and exactly 20000 bytes written.
TEST(Abi, ListsThroughTheirExportNames) {
    struct Case {
        const char* name;
        bool formulas;
        int L;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        {"COMPNAMES", false, 525, "Water (liquid),Sodium,Hydrogen,Unknownp,", ",Hydrochloric acid (gas),Water (gas)"},
        {"COMPNAMES2", false, 525, "Water_(liquid),Sodium,Hydrogen,Unknownp,", ",Hydrochloric_acid_(gas),Water_(gas)"},
        {"FORMLIST", true, 197, "H2O,Na+,H+,NN+,Cl-,HSO4-,SO4--,OH-,NN-,NaCl,", ",Ice,H2SO4(l),HCl(g),H2O(g)"},
        {"FORMLIST2", true, 197, "H2O,Na+,H+,NN+,Cl-,HSO4-,SO4--,OH-,NN-,NaCl,", ",Ice,H2SO4(l),HCl(g),H2O(g)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBuf g;
        if (c.formulas) {
            auto list = sym<FormsFn>(c.name);
            ASSERT_NE(list, nullptr);
            list(g.buf(), nullptr);  // the second argument is never read
        } else {
            auto list = sym<NamesFn>(c.name);
            ASSERT_NE(list, nullptr);
            list(g.buf());
        }
        EXPECT_TRUE(g.guardsIntact());
        const std::string t = g.text();
        EXPECT_EQ(static_cast<int>(t.size()), c.L);
        EXPECT_TRUE(g.blankAfter(c.L));
        EXPECT_EQ(t.rfind(c.head, 0), 0u) << t;
        EXPECT_EQ(t.substr(t.size() - std::strlen(c.tail)), c.tail);
    }
}

// The replacing forms are their plain lists with the substitutions applied: in
// the names every blank, hyphen, middle dot and 0xDF; in the formulas the same
// except the hyphens, which only ion formulas carry.
TEST(Abi, ReplacingFormsAreThePlainListsSubstituted) {
    auto substitute = [](std::string s, bool hyphens) {
        for (char& ch : s) {
            const unsigned char u = static_cast<unsigned char>(ch);
            if (u == ' ' || (hyphens && u == '-')) ch = '_';
            else if (u == 0xB7) ch = '*';
            else if (u == 0xDF) ch = 'b';
        }
        return s;
    };
    GuardedBuf names, names2, forms, forms2;
    const int dummy = 0;
    const auto compnames = sym<NamesFn>("COMPNAMES"), compnames2 = sym<NamesFn>("COMPNAMES2");
    const auto formlist = sym<FormsFn>("FORMLIST"), formlist2 = sym<FormsFn>("FORMLIST2");
    ASSERT_TRUE(compnames && compnames2 && formlist && formlist2);
    compnames(names.buf());
    compnames2(names2.buf());
    formlist(forms.buf(), &dummy);
    formlist2(forms2.buf(), &dummy);
    EXPECT_EQ(names2.text(), substitute(names.text(), true));
    EXPECT_EQ(forms2.text(), substitute(forms.text(), false));
    const std::string f2 = forms2.text();
    for (const char* s : {"NaCl*2H2O", "Na2SO4*10H2O", "2NaOH*7H2O", "Cl-,HSO4-,SO4--,OH-,NN-"})
        EXPECT_NE(f2.find(s), std::string::npos) << s;
    EXPECT_NE(names2.text().find("Halite;_Sodium_chloride"), std::string::npos);
}

#if defined(__i386__)

// merux_abi_call(fn, args, nargs, misalign): pushes args[nargs-1] .. args[0],
// calls fn with the stack pointer at the call instruction equal to misalign
// modulo 16 (0 is the standard alignment), and returns the number of bytes
// the callee removed from the stack, or -1000 if it did not preserve esi/edi.
// The caller's stack is restored from the frame pointer whatever the callee
// did.
extern "C" int merux_abi_call(const void* fn, const void* const* args, int nargs, int misalign);
asm(R"(
    .text
    .globl merux_abi_call
    .type merux_abi_call, @function
merux_abi_call:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %eax
    movl 12(%ebp), %edx
    movl 16(%ebp), %ecx
    leal (,%ecx,4), %ebx
    negl %ebx
    addl %esp, %ebx
    subl $32, %ebx
    andl $-16, %ebx
    addl 20(%ebp), %ebx
    leal (%ebx,%ecx,4), %esp
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%edx,%ecx,4)
    decl %ecx
    jmp 1b
2:  movl $0x5e5e5e5e, %esi
    movl $0xd1d1d1d1, %edi
    call *%eax
    movl %esp, %eax
    subl %ebx, %eax
    cmpl $0x5e5e5e5e, %esi
    jne 3f
    cmpl $0xd1d1d1d1, %edi
    je 4f
3:  movl $-1000, %eax
4:  leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size merux_abi_call, .-merux_abi_call
)");

// The cells a call can take its arguments from; a case lists their addresses
// in argument order.
struct Cells {
    int major = -1, minor = -1;
    int dummy = 0;
    GuardedBuf list;
};

// Every export, and every decorated alias, removes 4 bytes per argument, at
// the standard alignment and with the stack misaligned, and still does its
// work.
TEST(Abi, CalleeRemovesItsArgumentBytesAtAnyAlignment) {
    struct Case {
        const char* name;
        int bytes;
        int (*args)(Cells&, const void** a);  // fills a, returns the argument count
        bool (*done)(const Cells&);           // the call did its work
    };
    auto version = [](Cells& c, const void** a) { a[0] = &c.major; a[1] = &c.minor; return 2; };
    auto names = [](Cells& c, const void** a) { a[0] = c.list.buf(); return 1; };
    auto forms = [](Cells& c, const void** a) { a[0] = c.list.buf(); a[1] = &c.dummy; return 2; };
    auto versionDone = [](const Cells& c) { return c.major == 3 && c.minor == 0; };
    auto listDone = [](const Cells& c) { return c.list.guardsIntact() && !c.list.text().empty(); };
    const Case cases[] = {
        {"MERUXVERSION", 8, +version, +versionDone},
        {"COMPNAMES", 4, +names, +listDone},
        {"COMPNAMES2", 4, +names, +listDone},
        {"FORMLIST", 8, +forms, +listDone},
        {"FORMLIST2", 8, +forms, +listDone},
    };
    for (const Case& c : cases) {
        void* fn = sym<void*>(c.name);
        ASSERT_NE(fn, nullptr);
        for (int misalign : {0, 4, 8, 12}) {
            SCOPED_TRACE(std::string(c.name) + ", stack misaligned by " + std::to_string(misalign));
            Cells cells;
            const void* a[16];
            const int nargs = c.args(cells, a);
            EXPECT_EQ(4 * nargs, c.bytes);
            EXPECT_EQ(merux_abi_call(fn, a, nargs, misalign), c.bytes);
            EXPECT_TRUE(c.done(cells));
        }
    }
}

#endif  // __i386__

}  // namespace
