/* Second names of exports of libmerux32.so, decorated with their argument
   bytes; each line binds one alias to the routine itself (not a copy), e.g.
     "_NAME@8" = NAME;
   The gold linker reads this file as an extra input; every alias is also
   listed, quoted, under global: in merux32.map. */
"_EQLBM@36" = EQLBM;
"_EQLBMM@40" = EQLBMM;
