/* A host program of the merux library: asks for the version and prints the
 * 27 components, numbered as every amount array of the library counts them,
 * with their formulas and names. */
#include <stdio.h>
#include <string.h>

#include "merux.h"

#define NCOMP 27

static char names[MERUX_LISTBUF];
static char forms[MERUX_LISTBUF];

/* Length of the list text: the buffer without its trailing blanks. */
static int listLength(const char *buf) {
    int n = MERUX_LISTBUF;
    while (n > 0 && buf[n - 1] == ' ') --n;
    return n;
}

/* Entry j (1-based) of a comma-separated list of length len, copied into out
 * as a C string. */
static void listEntry(const char *buf, int len, int j, char *out, int outlen) {
    int k = 0, field = 1, n = 0;
    for (; k < len && field < j; ++k)
        if (buf[k] == ',') ++field;
    for (; k < len && buf[k] != ',' && n < outlen - 1; ++k) out[n++] = buf[k];
    out[n] = '\0';
}

int main(void) {
    int major = 0, minor = 0, j;
    int nlen, flen;

    MERUXVERSION(&major, &minor);
    printf("merux %d.%d\n", major, minor);

    COMPNAMES(names);
    FORMLIST2(forms, NULL); /* the formulas with "*" for the middle dot */
    nlen = listLength(names);
    flen = listLength(forms);

    printf("  j  formula          name\n");
    for (j = 1; j <= NCOMP; ++j) {
        char name[64], form[64];
        listEntry(names, nlen, j, name, (int)sizeof name);
        listEntry(forms, flen, j, form, (int)sizeof form);
        printf("%3d  %-16s %s\n", j, form, name);
    }
    return 0;
}
