// Version query and the comma-separated component name and formula lists that a
// host uses to label the positions of its amount arrays.
#pragma once

namespace merux {

inline constexpr int LISTBUF = 20000;  // characters every list routine writes

void MERUXVERSION(int& major, int& minor);
void COMPNAMES(char* buf);
void COMPNAMES2(char* buf);
// The second argument exists only for the calling convention; it is never read.
void FORMLIST(char* buf, const int* idummy);
void FORMLIST2(char* buf, const int* idummy);

}  // namespace merux
