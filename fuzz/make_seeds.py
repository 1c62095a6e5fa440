#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/: feeds
a chemist would pass (brines, acids, hydroxide, frozen and dry feeds), encoded
in the byte layout of fuzz_args.hpp / fuzz_run.hpp, so that fuzzing starts
from computations that reach the phase search."""
import os
import struct

MOLMASS = [18.01528, 22.9897693, 1.00794, 199.0, 35.453, 97.07054, 96.0626, 17.00734, 199.0,
           58.4427693, 94.4733293, 120.060309, 138.075589, 262.111209, 142.0421086, 322.1949086,
           39.9971093, 58.0123893, 76.0276693, 206.1047786, 112.0582293, 130.0735093, 166.1040693,
           18.01528, 98.07848, 36.46094, 18.01528]


def u16(f):
    return struct.pack('<H', max(0, min(65535, round(f * 65535))))


def temperature(t):
    return bytes([9]) + u16((t + 80.0) / 380.0)


def amount(v, scale):
    if v == 0.0:
        return bytes([0])
    return bytes([12]) + u16(v / scale)


def encode(T, feed, nin, grams, haslist, phases=(), tlim_sel=2):
    b = bytes([1]) + temperature(T)
    for i in range(nin):
        scale = (100.0 if i == 0 else 20.0) * (MOLMASS[i] if grams else 1.0)
        v = feed.get(i + 1, 0.0) * (MOLMASS[i] if grams else 1.0)
        b += amount(v, scale)
    b += bytes([0]) * 18          # K factors 1
    b += bytes([tlim_sel])        # time limit 1 s
    if haslist:
        p = list(phases) + [0] * (9 - len(phases))
        b += bytes(p)
    return b


W = 55.508  # mol of water in 1 kg
species = [  # (T, feed by species number, mol)
    (25.0, {1: W, 2: 1.0, 5: 1.0}),
    (25.0, {1: W, 2: 6.5, 5: 6.5}),
    (-5.0, {1: W, 2: 3.0, 7: 1.5}),
    (-25.0, {1: W, 2: 12.0, 8: 12.0}),
    (-20.0, {1: W, 2: 1.0, 3: 5.0, 7: 3.0}),
    (40.0, {1: W, 3: 0.5, 5: 0.5}),
    (-30.0, {1: W}),
    (100.0, {1: W, 2: 4.0, 5: 2.0, 7: 1.0}),
]
components = [  # (T, feed by component number, mol, phase list)
    (25.0, {1: W, 10: 8.0}, (10,)),
    (-10.0, {1: W, 15: 1.0}, (16, 24)),
    (-25.0, {1: W, 17: 12.0}, ()),
    (-20.0, {1: W, 25: 2.0, 12: 1.0}, (13,)),
    (25.0, {10: 1.0}, ()),
    (0.0, {24: 2.0, 1: 1.0}, (24,)),
]

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'seeds')
for target, nin, grams, haslist in [('eqlb', 9, True, False), ('eqlbm', 9, False, False),
                                    ('eqlbx', 27, True, True), ('eqlbmm', 27, False, True)]:
    d = os.path.join(root, target)
    os.makedirs(d, exist_ok=True)
    n = 0
    for T, feed in species:
        n += 1
        open(os.path.join(d, 'seed%02d' % n), 'wb').write(encode(T, feed, nin, grams, haslist))
    if nin == 27:
        for T, feed, ph in components:
            n += 1
            open(os.path.join(d, 'seed%02d' % n), 'wb').write(encode(T, feed, nin, grams, haslist, ph))
