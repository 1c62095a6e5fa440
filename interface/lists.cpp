#include "interface/lists.hpp"

#include "model/tables.hpp"

namespace merux {
namespace {

// Fills buf(1..20000) with blanks, then writes the texts of the 27 components
// without their trailing blanks, joined by single commas. Returns the length L
// of the list text and, in d, the position at which the entry of component
// NAQ + 2 starts.
int buildList(char* buf, const Arr<Text40, NCOMP>& text, int& d) {
    V1<char> b{buf};
    for (int k = 1; k <= LISTBUF; ++k) b(k) = ' ';
    int p = 1;
    d = 1;
    for (int j = 1; j <= NCOMP; ++j) {
        if (j == NAQ + 2) d = p;
        const char* t = text(j).c;
        int n = 40;
        while (n > 0 && t[n - 1] == ' ') --n;
        for (int k = 0; k < n; ++k) b(p + k) = t[k];
        if (j < NCOMP) b(p + n) = ',';
        p += n + 1;
    }
    return p - 2;
}

// Replaces, within positions from..to, blanks, middle dots (0xB7) and 0xDF by
// "_", "*" and "b", and hyphens by "_" when hyphens is set.
void replace(char* buf, int from, int to, bool hyphens) {
    V1<char> b{buf};
    for (int k = from; k <= to; ++k) {
        const unsigned char c = static_cast<unsigned char>(b(k));
        if (c == '-' && hyphens) b(k) = '_';
        else if (c == ' ') b(k) = '_';
        else if (c == 0xB7) b(k) = '*';
        else if (c == 0xDF) b(k) = 'b';
    }
}

}  // namespace

void MERUXVERSION(int& major, int& minor) {
    major = 3;
    minor = 0;
}

void COMPNAMES(char* buf) {
    int d;
    buildList(buf, COMPNAME, d);
}

void COMPNAMES2(char* buf) {
    int d;
    const int L = buildList(buf, COMPNAME, d);
    replace(buf, 1, L, true);
}

void FORMLIST(char* buf, const int*) {
    int d;
    buildList(buf, COMPFORM, d);
}

// The hyphens that mark the charges of the ions stay: up to and including the
// first character of the eleventh formula only blanks and special bytes change.
void FORMLIST2(char* buf, const int*) {
    int d;
    const int L = buildList(buf, COMPFORM, d);
    const int head = d < L ? d : L;
    replace(buf, 1, head, false);
    replace(buf, d + 1, L, true);
}

}  // namespace merux
