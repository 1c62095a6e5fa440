/*
 * Checks the version numbers and the comma-separated component lists that the library writes into
 * a caller's fixed-size character buffer. Each list test fills a buffer through text, then
 * listText proves the list's exact length and the blank padding behind it. The replacement
 * variants are compared with the plain lists position by position, so a substitution may not shift
 * any character.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface/lists.hpp"

using namespace merux;

namespace {

std::string text(void (*fill)(char*)) {
    // Prefilled with a byte that is not blank, so padding the routine fails to write shows up in
    // listText.
    std::string buf(LISTBUF, '\x01');
    fill(buf.data());
    return buf;
}
std::string text(void (*fill)(char*, const int*)) {
    std::string buf(LISTBUF, '\x01');
    fill(buf.data(), nullptr);
    return buf;
}

// The list text and a check that the rest of the buffer is blank.
std::string listText(const std::string& buf, size_t len) {
    EXPECT_EQ(buf.find_first_not_of(' ', len), std::string::npos);
    // With the check above this pins len exactly: too small leaves list text in the tail, too
    // large ends on a blank.
    EXPECT_NE(buf[len - 1], ' ');
    return buf.substr(0, len);
}

}  // namespace

TEST(Lists, Version) {
    int major = -7, minor = 99;
    MERUXVERSION(major, minor);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 0);
}

TEST(Lists, Names) {
    const std::string s = listText(text(COMPNAMES), 525);
    EXPECT_EQ(s.rfind("Water (liquid),Sodium,Hydrogen,Unknownp,", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 35), "Hydrochloric acid (gas),Water (gas)");
    EXPECT_NE(s.find(",Halite; Sodium chloride,Hydrohalite,"), std::string::npos);
}

TEST(Lists, Formulas) {
    const std::string s = listText(text(FORMLIST), 197);
    EXPECT_EQ(s.substr(0, 44), "H2O,Na+,H+,NN+,Cl-,HSO4-,SO4--,OH-,NN-,NaCl,");
    // The literal is split because a hex escape takes every following hex digit and would swallow
    // the 2.
    EXPECT_NE(s.find(",NaCl\xB7" "2H2O,"), std::string::npos);
    EXPECT_NE(s.find(",Na2SO4\xB7" "10H2O,"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 22), "H2SO4(l),HCl(g),H2O(g)");
}

TEST(Lists, NamesWithReplacements) {
    const std::string plain = listText(text(COMPNAMES), 525);
    const std::string s = listText(text(COMPNAMES2), 525);
    EXPECT_EQ(s.rfind("Water_(liquid),Sodium,", 0), 0u);
    EXPECT_NE(s.find(",Halite;_Sodium_chloride,"), std::string::npos);
    EXPECT_EQ(s.find(' '), std::string::npos);
    for (size_t k = 0; k < s.size(); ++k)
        EXPECT_EQ(s[k], plain[k] == ' ' ? '_' : plain[k]) << "position " << k + 1;
}

TEST(Lists, FormulasWithReplacements) {
    const std::string plain = listText(text(FORMLIST), 197);
    const std::string s = listText(text(FORMLIST2), 197);
    // The ions keep their charge hyphens; only the middle dots change.
    EXPECT_EQ(s.substr(0, 44), plain.substr(0, 44));
    EXPECT_NE(s.find(",NaCl*2H2O,"), std::string::npos);
    EXPECT_NE(s.find(",Na2SO4*10H2O,"), std::string::npos);
    EXPECT_NE(s.find(",2NaOH*7H2O,"), std::string::npos);
    // The cast matters where char is signed: there the byte 0xB7 reads as -73 and would never
    // equal 183.
    for (size_t k = 0; k < s.size(); ++k)
        EXPECT_EQ(s[k], static_cast<unsigned char>(plain[k]) == 0xB7 ? '*' : plain[k]) << "position " << k + 1;
}
