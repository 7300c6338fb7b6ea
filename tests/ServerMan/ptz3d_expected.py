#!/usr/bin/env python3
"""Expected results of the PTZ 3D positioning rules, computed from the rules' formulas.

Prints PTZ3DExpected.inc (one C++ initialiser per case) on standard output:
    python3 tests/ServerMan/ptz3d_expected.py > tests/ServerMan/PTZ3DExpected.inc
It also checks that the cases reach every branch and clamp of every rule, and stops if not.

Reading of the formulas:
- P, T, Z and every quantity the rules truncate or keep whole (w, X, S(z), Hf(z), z1, K, o, ...)
  are integers; an expression of integers alone that is not inside trunc() is integer
  arithmetic, with division and remainder truncating toward zero.
- Inside trunc(), and in the definition of a fractional quantity (I, J, L, U, V, a, r, R, Vf,
  kv, the octave fraction), arithmetic is IEEE double from the integer leaves on, left to right;
  the 17-A zoom ratio keeps its integer W*10/rw before the factor 0.1.
- pi is 3.14159265; an angle divided by 19440, 1800, 18000, 12596, 1134000 or 196200 is
  multiplied by the double 1/divisor.
- trunc() of a value outside the 32-bit range, a zero divisor or a table index outside its table
  is a fault: the call returns 0. So does an empty or negative picture size.
"""

import math
import sys

PI = 3.14159265
TWO_PI = 2 * PI
INT32_MAX = 2**31 - 1


class Fault(Exception):
    pass


hits = set()


def hit(label):
    hits.add(label)


def trunc(x):
    if not (x > -2147483649.0 and x < 2147483648.0):
        raise Fault()
    return int(x)


def idiv(a, b):
    if b == 0:
        raise Fault()
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def imod(a, b):
    return a - idiv(a, b) * b


def at(table, i):
    if i < 0 or i >= len(table):
        raise Fault()
    return table[i]


def wrap(v, a, b):
    if v > b:
        return v - (b - a)
    if v < a:
        return v + (b - a)
    return v


def clamp(v, lo, hi):
    if v > hi:
        return hi
    if v < lo:
        return lo
    return v


def over(angle, divisor):
    return angle * (1.0 / divisor)


def changed(new, old, k):
    return abs(new - old) >= k


def zoom_limit(x, z):
    return 2000 if x <= 100 else max(z, x)


FOV = {
    'wide': dict(e=9200, f=13200, h=0, g=50000, m=0, l=109012, t=100, zc=True, flip=True),
    'long': dict(e=2450, f=16600, h=0, g=12596, m=0, l=130938, t=110, zc=True, flip=False),
    'fixed': dict(e=2050, f=15500, h=0, g=12596, m=0, l=130773, t=110, zc=False, flip=False),
    'narrow': dict(e=390, f=2600, h=0, g=2000, m=0, l=21000, t=110, zc=False, flip=False),
    'wide2': dict(e=11300, f=14100, h=0, g=50000, m=0, l=109175, t=100, zc=True, flip=True),
}
FOV_TYPES = {
    0x44000012: 'wide', 0x84000012: 'wide', 0x44100012: 'long', 0x84100012: 'long',
    0x44200012: 'fixed', 0x84200012: 'fixed', 0x46100012: 'narrow', 0x86100012: 'narrow',
    0x47000012: 'wide2', 0x87000012: 'wide2', 0x44500012: 'wide2', 0x84500012: 'wide2',
}
CENTI_TYPES = {0x45100000, 0x85100000, 0x45200000, 0x85200000}
DECI_TYPE = 0x45500000


def is_model(t):
    return (t in (17, 18, 19, 145, 160) or 162 <= t <= 168 or t in FOV_TYPES
            or t in CENTI_TYPES or t == DECI_TYPE)


def fov_rule(p, lim, s, P0, T0, Z0):
    e, f, h, g, m, l, t = p['e'], p['f'], p['h'], p['g'], p['m'], p['l'], p['t']
    W, H, cx, cy, hw, hh, rw, rh = s
    P = wrap(P0, m, l)
    if P != P0:
        hit('fov:wrap-pan-entry')
    T = clamp(T0, h, g)
    if T != T0:
        hit('fov:clamp-tilt-entry')
    Z = Z0
    Zk = clamp(Z, t, lim)
    if Zk > Z:
        hit('fov:zoom-below-t')
    if Zk < Z:
        hit('fov:zoom-above-limit')
    I = 1.0 / math.atan(e * PI / (2.0 * g))
    J = 1.0 / math.sin(f * PI / l) ** 2 - 1.0
    if p['zc'] and Z != 0:
        L = Z / t
    else:
        L = 1.0
        hit('fov:L=1')
    T -= trunc(math.tan(2.0 * (cy - hh) / (H * L) / I) * g / PI)
    if T > g:
        hit('fov:tilt-clamp-high')
    if T < h:
        hit('fov:tilt-clamp-low')
    T = clamp(T, h, g)
    U = (2.0 * (cx - hw) / (W * L)) ** 2
    V = math.cos(T * PI / g) ** 2
    Y = trunc(math.asin(math.sqrt(U / (U + V * J))) * l / TWO_PI)
    X = g // 2
    s1 = 1 if T <= X else -1
    s2 = 1 if cx > hw else -1
    hit('fov:s1=%d' % s1)
    hit('fov:s2=%d' % s2)
    P = wrap(P + Y * s2 * s1, m, l)
    K = trunc(math.tan(2.0 * abs(cx - hw) / (H * L) / I) * g / PI) * s1
    N = g - T if T > X else T
    T -= trunc(abs(math.sin(abs(Y) * TWO_PI / l)) * abs(math.sin(N / X * PI / 2)) * K)
    T = clamp(T, h, g)
    if p['flip'] and T > X:
        hit('fov:flip')
        T = g - T
        P = wrap(P + m + (l - m) // 2, m, l)
        T = clamp(T, h, g)
    if p['zc'] and rw >= 5 and rh >= 5:
        r = min(W / rw, H / rh, 5.0)
        if r == 5.0:
            hit('fov:r=5')
        Zn = trunc(Z * r)
        if Zn > Z + 15:
            hit('fov:zoom-round16')
            Zn -= Zn % 16
        Zn = clamp(Zn, t, lim)
    else:
        hit('fov:zoom-kept' if p['zc'] else 'fov:no-zoom-control')
        Zn = Zk
    bits = 0
    if changed(P, P0, 4):
        bits |= 1
    if changed(T, T0, 4):
        bits |= 2
    if p['zc'] and changed(Zn, Z0, 16):
        bits |= 4
    return bits, P, T, Zn


def rule_162(s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    I = 1.0 / math.atan(PI * (1274 / 12596))
    J = 1.0 / math.sin(PI * (17083 / 131290)) ** 2 - 1.0
    Tm = imod(T0, 12596)
    if Tm != T0:
        hit('162:tilt-mod')
    Z = Z0
    if Z != 0:
        L = Z / 130
    else:
        L = 1.0
        hit('162:L=1')
    o = trunc(math.tan(2.0 * (cy - hh) / (H * L) / I) * 12596 / PI)
    if Tm > 6298:
        hit('162:o-negated')
        o = -o
    T = Tm - o
    if T <= 0:
        hit('162:tilt-0')
        T = 0
    elif T >= 12596:
        hit('162:tilt-12596')
        T = 12596
    Pm = imod(P0, 131290)
    if Pm != P0:
        hit('162:pan-mod')
    U = (2.0 * (cx - hw) / (W * L)) ** 2
    V = math.cos(over(Tm * PI, 12596)) ** 2
    Y = math.asin(math.sqrt(U / (U + V * J))) * 131290 / TWO_PI
    hit('162:right' if cx > hw else '162:left')
    P = imod(trunc(Y if cx > hw else -Y) + Pm + 131290, 131290)
    if rw >= 4 and rh >= 4:
        Zn = trunc(Z * min(W / rw, H / rh))
        if Zn > Z + 15:
            hit('162:zoom-round32')
            Zn -= Zn % 32
    else:
        hit('162:zoom-kept')
        Zn = Z
    bits = 0
    if changed(P, Pm, 4):
        bits |= 1
    if changed(T, Tm, 4):
        bits |= 2
    if changed(Zn, Z, 16):
        bits |= 4
    return bits, P, T, Zn


def centi_clamp(T):
    if T >= 9220:
        hit('centi:tilt-9219')
        return 9219
    if T < -500:
        hit('centi:tilt--500')
        return -500
    return T


def centi_rule(lim, s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    Z = Z0
    T = centi_clamp(T0)
    P = wrap(P0, 0, 36000)
    if P != P0:
        hit('centi:wrap-pan-entry')
    Zk = clamp(Z, 100, lim)
    w = idiv(316500, Z)
    T += trunc((cy - hh) * w / H)
    if T > 9220:
        hit('centi:over-zenith')
        T = 18440 - T
        P = wrap(P + 18000, 0, 36000)
        cx = 2 * hw - cx
    T = centi_clamp(T)
    if w // 4 > 9220 - T:
        hit('centi:near-zenith')
        P += -9000 if cx > hw else 9000
        T -= trunc(abs(cx - hw) * w / W)
    else:
        hit('centi:general')
        a = over(((T0 + T) / 2 + 500) * PI, 19440)
        P += trunc(535000 / Z / math.cos(a) * (hw - cx) / W)
        T -= trunc(abs(cx - hw) * w / W * math.sin(a / 4))
    P = wrap(P, 0, 36000)
    T = centi_clamp(T)
    if rw >= 5 and rh >= 5:
        r = min(W / rw, H / rh, 5.0)
        Zn = trunc(Z * r)
        if Zn > Z + 15:
            hit('centi:zoom-round16')
            Zn -= Zn % 16
        if Zn > lim:
            hit('centi:zoom-limit')
        Zn = clamp(Zn, 100, lim)
    else:
        hit('centi:zoom-kept')
        Zn = Zk
    bits = 0
    if changed(Zn, Z0, 16):
        bits |= 4
    if changed(P, P0, 3):
        bits |= 1
    if changed(T, T0, 3):
        bits |= 2
    return bits, P, T, Zn


def deci_rule(lim, s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    Z = Z0
    T = clamp(T0, 0, 899)
    P = wrap(P0, 0, 3600)
    Zk = clamp(Z, 100, lim)
    w = idiv(37000, Z)
    T += trunc((cy - hh) * w / H)
    if T > 900:
        hit('deci:over-zenith')
        T = 1800 - T
        P += 1800
        cx = 2 * hw - cx
    P = wrap(P, 0, 3600)
    T = clamp(T, 0, 899)
    if w // 4 > 900 - T:
        hit('deci:near-zenith')
        P += 900 if cx > hw else -900
        T -= trunc(abs(cx - hw) * w / W)
    else:
        hit('deci:general')
        a = over((T0 + T) / 2 * PI, 1800)
        P -= trunc(63000 / Z / math.cos(a) * (hw - cx) / W)
        T -= trunc(abs(cx - hw) * w / W * math.sin(a / 4))
    P = wrap(P, 0, 3600)
    T = clamp(T, 0, 899)
    if rw >= 5 and rh >= 5:
        r = min(W / rw, H / rh)
        if r <= 1:
            hit('deci:r=1')
            r = 1
        elif r >= 3:
            hit('deci:r=3')
            r = 3
        Zn = trunc(Z * r)
        Zn = idiv(Zn + 50, 100) * 100
    else:
        hit('deci:zoom-kept')
        Zn = Zk
    Zn = clamp(Zn, 100, lim)
    n = idiv(max(Z, 100), 100)
    while n < idiv(Zn, 100) and n - 1 <= 7:
        i = n - 1
        hit('deci:step%d' % i)
        if i == 0:
            P -= 1
            T += 10
        elif i in (1, 2, 3):
            P -= 1
            T += 2
        elif i in (4, 6):
            P -= 1
            T += 1
        n += 1
    P = wrap(P, 0, 3600)
    T = clamp(T, 0, 899)
    bits = 0
    if Zn != Z0:
        bits |= 4
    if P != P0:
        bits |= 1
    if T != T0:
        bits |= 2
    return bits, P, T, Zn


LENS_A = [5199, 2505, 1657, 1231, 997, 818, 712, 620]
LENS_B = [4370, 2349, 1571, 1150, 927, 762, 663, 574]
PAN_OCT = [0, 17, 33, 38, 42, 43, 43, 43, 43, 43, 43]
TILT_OCT = [0, -76, -116, -138, -152, -152, -152, -152, -152, -152, -152]


def lens_S(row, z):
    b = idiv(z, 100)
    if b >= 8:
        hit('17a:S-high')
        return idiv(row[7] * 800, z)
    if z == 100 * b:
        hit('17a:S-whole')
        return at(row, b - 1)
    hit('17a:S-between')
    return idiv((b * at(row, b - 1) + (b + 1) * at(row, b)) * 100, 2 * z)


def octave_value(table, z):
    if z <= 0:
        raise Fault()
    q = trunc(math.log2(z * 0.01))
    lo = at(table, q)
    hi = at(table, q + 1)
    u = z / (2.0 ** q * 100) - 1
    return trunc(u * (hi - lo) + lo)


def rule_17a(q, s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    wide = q in (2, 4, 7)
    hit('17a:wide' if wide else '17a:narrow')
    row = LENS_A if wide else LENS_B
    k = 3481 if wide else 3015
    Z = Z0
    T = T0 + idiv((cy - hh) * k * 100, Z * H)
    if T >= 9000:
        hit('17a:tilt-9000')
        T = 9000
    elif T <= 0:
        hit('17a:tilt-0')
        T = 0
    if abs(T - 9000) < 2:
        hit('17a:vertical')
        P = P0
    else:
        P = wrap(trunc((hw - cx) * lens_S(row, Z) / (W / math.cos(over(T * PI, 18000))) + P0), 0, 36000)
    if rw < 4 or rh < 4:
        hit('17a:zoom-kept')
        Zn = Z
    else:
        r = min(idiv(W * 10, rw) * 0.1, idiv(H * 10, rh) * 0.1)
        Zn = trunc(r * Z)
        if Zn > Z + 15:
            hit('17a:zoom-round32')
            Zn -= Zn % 32
    bits = 0
    if changed(Zn, Z, 16):
        hit('17a:zoom-changed')
        P = wrap(P + octave_value(PAN_OCT, Zn) - octave_value(PAN_OCT, Z), 0, 36000)
        T += octave_value(TILT_OCT, Zn) - octave_value(TILT_OCT, Z)
        if T < 0:
            hit('17a:tilt-offset-0')
            T = 0
        bits |= 4
    else:
        Zn = Z
    if changed(P, P0, 4):
        bits |= 1
    if changed(T, T0, 4):
        bits |= 2
    return bits, P, T, Zn


MAG = [1.0, 1.5, 1.7, 2.0, 2.35, 2.47, 2.6, 2.666666667, 2.666666667, 2.6, 2.5, 2.37, 2.23, 2.04,
       1.85, 1.6, 1.575, 1.5, 1.54, 1.58, 1.59, 1.61, 1.65, 1.66, 1.68, 1.74, 1.8]
PAN_STEP = [0, -50, -100, -125, -150, -175, -175, -175, -200, -200, -200, -225, -225, -237, -244,
            -250, -251, -252, -253, -254, -255, -256, -257, -258, -259, -260, -261]
TILT_STEP = [0, 20, 30, 35, 35, 40, 45, 45, 50, 50, 55, 55, 55, 55, 55, 55, 55, 55, 56, 56, 56, 56,
             57, 57, 57, 57, 57]


def zidx(z):
    return idiv(clamp(z + 50, 100, 2700), 100) - 1


def z1(z):
    return trunc(z / MAG[zidx(z)])


def Hf(z):
    return idiv(519900, clamp(z1(z), 100, 10000))


def Vf(z):
    return MAG[zidx(z1(z))] * 3960


def rule_17b(s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    Z = Z0
    if Z == 0:
        raise Fault()
    P = wrap(P0, 0, 36000)
    T = clamp(T0, 0, 9000)
    kv = Vf(Z) * 100 / Z
    T += trunc((cy - hh) * kv / H)
    if T > 9000:
        hit('17b:over-zenith')
        T = 18000 - T
        cx = 2 * hw - cx
        P = wrap(P + 18000, 0, 36000)
    T = clamp(T, 0, 9000)
    if 9000 - T <= 900:
        hit('17b:near-zenith')
        P = wrap(P + (-9000 if cx > hw else 9000), 0, 36000)
        T -= trunc(abs(cx - hw) * kv / W)
    else:
        hit('17b:general')
        a = over((T0 + T) / 2 * PI, 18000)
        P = wrap(P + trunc(Hf(Z) * 100 / Z / math.cos(a) * (hw - cx) / W), 0, 36000)
        T -= trunc(abs(cx - hw) * kv / W * math.sin(a / 4))
    T = clamp(T, 0, 9000)
    if rw <= 3 or rh <= 3:
        hit('17b:zoom-kept')
        Zn = Z
    else:
        Zn = trunc(Z * min(W / rw, H / rh))
        if Zn > Z + 15:
            hit('17b:zoom-round16')
            Zn -= Zn % 16
    bits = 0
    if changed(Zn, Z, 16):
        T = clamp(T + TILT_STEP[zidx(Zn)] - TILT_STEP[zidx(Z)], 0, 9000)
        if 9000 - T <= 900:
            hit('17b:a2-fixed')
            a2 = PI * 0.05
        else:
            hit('17b:a2-tilt')
            a2 = over(T * PI, 18000)
        c = 1 / math.cos(a2)
        P -= trunc(PAN_STEP[zidx(Z)] * c)
        P += trunc(PAN_STEP[zidx(Zn)] * c)
        P = wrap(P, 0, 36000)
        bits |= 4
    else:
        Zn = Z
    if changed(P, P0, 4):
        bits |= 1
    if changed(T, T0, 4):
        bits |= 2
    return bits, P, T, Zn


def rule_18(s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    T = idiv((cy - hh) * 458, H) + T0
    if T >= 1595:
        hit('18:tilt-1595')
        T = 1595
    elif T <= 505:
        hit('18:tilt-505')
        T = 505
    if abs(T - 1595) < 2:
        hit('18:vertical')
        P = P0
    else:
        P = trunc(151 * (hw - cx) / (math.cos(over((T - 505) * PI, 196200)) * W) + P0)
        if P > 1390:
            hit('18:pan-high')
            P -= 1217
        elif P < 173:
            hit('18:pan-low')
            P += 1217
    bits = (1 if changed(P, P0, 4) else 0) | (2 if changed(T, T0, 4) else 0)
    return bits, P, T, Z0


def rule_160(s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    Pm = imod(P0, 131260)
    if Pm != P0:
        hit('160:pan-mod')
    Tm = min(T0, 6300)
    if Tm != T0:
        hit('160:tilt-entry-6300')
    T = Tm + idiv((cy - hh) * 2448, H)
    if T >= 6300:
        hit('160:tilt-6300')
        T = 6300
    elif T < 0:
        hit('160:tilt-0')
        T = 0
    if abs(T - 6300) < 2:
        hit('160:vertical')
        P = Pm
    else:
        P = imod(trunc((hw - cx) * 17342 / (W / math.cos(over(T * PI, 1134000))) + Pm) + 131260, 131260)
    bits = (1 if changed(P, Pm, 4) else 0) | (2 if changed(T, Tm, 4) else 0)
    return bits, P, T, Z0


def rule_168(s, P0, T0, Z0):
    W, H, cx, cy, hw, hh, rw, rh = s
    T = T0 + idiv((cy - hh) * 38, H)
    if T <= 0:
        hit('168:tilt-0')
        T = 0
    elif T >= 56:
        hit('168:tilt-56')
        T = 56
    P = P0 + idiv((cx - hw) * 42, W)
    if P <= 0:
        hit('168:pan-0')
        P = 0
    elif P >= 87:
        hit('168:pan-87')
        P = 87
    bits = (1 if P != P0 else 0) | (2 if T != T0 else 0)
    return bits, P, T, Z0


def calc(dtype, sub, extra, q, W, H, rect, pos):
    """Returns (bits, pan, tilt, zoom); the position is the entry one when bits is 0."""
    P0, T0, Z0 = pos
    if not is_model(dtype) or P0 < 0 or T0 < 0 or Z0 < 0 or W <= 0 or H <= 0:
        return 0, P0, T0, Z0
    l, t, r, b = rect
    s = (W, H, (l + r) >> 1, (t + b) >> 1, W >> 1, H >> 1, r - l, b - t)
    try:
        if dtype in (17, 145):
            if sub in (4, 5, 7):
                out = rule_17b(s, P0, T0, Z0)
            else:
                out = rule_17a(4 if q == 0 or q > 7 else q, s, P0, T0, Z0)
        elif dtype in (18, 19):
            out = rule_18(s, P0, T0, Z0)
        elif dtype == 160:
            out = rule_160(s, P0, T0, Z0)
        elif 162 <= dtype <= 167:
            out = rule_162(s, P0, T0, Z0)
        elif dtype == 168:
            out = rule_168(s, P0, T0, Z0)
        elif dtype in FOV_TYPES:
            out = fov_rule(FOV[FOV_TYPES[dtype]], zoom_limit(extra, Z0), s, P0, T0, Z0)
        elif dtype in CENTI_TYPES:
            out = centi_rule(zoom_limit((extra * 100) & 0xFFFFFFFF, Z0), s, P0, T0, Z0)
        else:
            out = deci_rule(zoom_limit((extra * 100) & 0xFFFFFFFF, Z0), s, P0, T0, Z0)
    except Fault:
        hit('fault')
        return 0, P0, T0, Z0
    bits, P, T, Z = out
    if bits == 0 or not all(0 <= v <= INT32_MAX for v in (P, T, Z)):
        return 0, P0, T0, Z0
    return bits, P, T, Z


# (label, type, sub, extra, quality, W, H, rect, (pan, tilt, zoom))
CASES = [
    # field of view, wide dome (zoom control and flip)
    ('fov centred full picture', 0x44000012, 0, 0, 0, 640, 480, (0, 0, 640, 480), (5000, 20000, 300)),
    ('fov down right small', 0x44000012, 0, 0, 0, 640, 480, (480, 300, 544, 348), (5000, 20000, 300)),
    ('fov up left half', 0x84000012, 0, 0, 0, 640, 480, (0, 0, 320, 240), (60000, 10000, 200)),
    ('fov narrow rect keeps zoom', 0x44000012, 0, 0, 0, 640, 480, (400, 200, 404, 300), (5000, 20000, 300)),
    ('fov entry wraps and clamps', 0x44000012, 0, 0, 0, 640, 480, (300, 220, 340, 260), (120000, 60000, 50)),
    ('fov zoom above limit', 0x44000012, 0, 0, 0, 640, 480, (310, 230, 330, 250), (5000, 20000, 2500)),
    ('fov extra raises limit', 0x44000012, 0, 300, 0, 640, 480, (310, 230, 330, 250), (5000, 20000, 250)),
    ('fov flip past half', 0x44000012, 0, 0, 0, 640, 480, (100, 0, 200, 40), (5000, 24900, 100)),
    ('fov tilt clamps low', 0x44000012, 0, 0, 0, 640, 480, (300, 400, 340, 480), (5000, 100, 100)),
    ('fov zoom 0', 0x44000012, 0, 0, 0, 640, 480, (0, 0, 100, 100), (5000, 20000, 0)),
    ('fov long lens past half', 0x44100012, 0, 0, 0, 704, 576, (500, 100, 600, 200), (70000, 9000, 550)),
    ('fov long lens tilt clamps high', 0x84100012, 0, 0, 0, 704, 576, (0, 0, 200, 60), (70000, 12500, 110)),
    ('fov fixed zoom', 0x44200012, 0, 0, 0, 704, 576, (100, 300, 200, 400), (30000, 3000, 500)),
    ('fov narrow model', 0x86100012, 0, 0, 0, 352, 288, (250, 200, 300, 250), (20000, 1000, 110)),
    ('fov wide dome 2', 0x47000012, 0, 0, 0, 1920, 1080, (1000, 100, 1400, 400), (100000, 30000, 150)),
    # the 162 family
    ('162 centred', 162, 0, 0, 0, 640, 480, (0, 0, 640, 480), (1000, 3000, 130)),
    ('162 right down', 165, 0, 0, 0, 640, 480, (400, 300, 480, 360), (1000, 3000, 260)),
    ('162 left, tilt past half', 167, 0, 0, 0, 640, 480, (40, 40, 200, 200), (131000, 9000, 130)),
    ('162 modulo entry, tilt to 0', 163, 0, 0, 0, 640, 480, (300, 470, 310, 480), (131290 + 500, 12596 + 100, 0)),
    ('162 tilt to top', 164, 0, 0, 0, 640, 480, (300, 470, 303, 480), (500, 12590, 130)),
    # centidegree
    ('centi general right', 0x45100000, 0, 0, 0, 640, 480, (400, 260, 480, 320), (1000, 2000, 300)),
    ('centi general left zoom limit', 0x85100000, 0, 0, 0, 640, 480, (100, 100, 116, 112), (35000, 4000, 1000)),
    ('centi centred near zenith', 0x45200000, 0, 0, 0, 640, 480, (0, 0, 640, 480), (1000, 8500, 100)),
    ('centi tilt 9300 turns over', 0x45100000, 0, 0, 0, 640, 633, (310, 366, 330, 386), (1000, 9000, 100)),
    ('centi tilt below 0 is refused', 0x85200000, 0, 30, 0, 640, 480, (300, 0, 340, 3), (40000, 0, 100)),
    ('centi entry pan wraps', 0x45100000, 0, 0, 0, 640, 480, (300, 220, 340, 260), (40000, 2000, 300)),
    ('centi tilt entry above 9219', 0x45100000, 0, 0, 0, 640, 480, (310, 230, 330, 250), (1000, 9500, 3000)),
    ('centi zoom 0', 0x45100000, 0, 0, 0, 640, 480, (310, 230, 330, 250), (1000, 2000, 0)),
    ('centi extra wraps 32 bits', 0x45100000, 0, 0x2000000, 0, 640, 480, (310, 230, 330, 250), (1000, 2000, 3000)),
    # decidegree
    ('deci one unit', 0x45500000, 0, 0, 0, 640, 480, (322, 238, 328, 242), (1000, 300, 500)),
    ('deci zoom 100 to 400 steps', 0x45500000, 0, 0, 0, 600, 480, (250, 200, 350, 280), (1000, 300, 134)),
    ('deci near zenith', 0x45500000, 0, 0, 0, 640, 480, (400, 200, 480, 280), (1000, 850, 100)),
    ('deci over zenith', 0x45500000, 0, 0, 0, 640, 480, (100, 400, 200, 480), (3500, 890, 200)),
    ('deci big rect r=1', 0x45500000, 0, 50, 0, 640, 480, (0, 0, 640, 480), (1000, 300, 250)),
    ('deci small rect steps 3 to 7', 0x45500000, 0, 50, 0, 640, 480, (0, 0, 60, 60), (100, 300, 399)),
    # 17-A
    ('17a wide lens between zooms', 17, 0, 0, 2, 704, 576, (400, 300, 500, 380), (18000, 3000, 250)),
    ('17a quality 0 counts as 4', 17, 0, 0, 0, 704, 576, (100, 100, 300, 260), (100, 3000, 300)),
    ('17a narrow lens high zoom', 145, 1, 0, 3, 704, 576, (300, 250, 330, 270), (35900, 5000, 900)),
    ('17a quality 9 counts as 4', 145, 6, 0, 9, 704, 576, (500, 500, 503, 576), (20000, 8950, 400)),
    ('17a tilt to 0, offsets clamp', 17, 0, 0, 1, 704, 576, (0, 0, 80, 40), (100, 200, 100)),
    ('17a zoom in from 3200', 17, 0, 0, 1, 704, 576, (0, 0, 80, 40), (100, 200, 3200)),
    ('17a zoom out below table', 17, 0, 0, 3, 704, 576, (-352, -288, 1056, 864), (1000, 3000, 100)),
    ('17a zoom below 100', 17, 0, 0, 3, 704, 576, (300, 300, 302, 302), (1000, 3000, 50)),
    ('17a zoom past octave table', 17, 0, 0, 3, 704, 576, (176, 144, 528, 432), (1000, 3000, 60000)),
    ('17a zoom 0', 17, 0, 0, 3, 704, 576, (176, 144, 528, 432), (1000, 3000, 0)),
    # 17-B
    ('17b general zoom in', 17, 4, 0, 0, 704, 576, (400, 300, 500, 380), (18000, 3000, 300)),
    ('17b near zenith', 145, 5, 0, 0, 704, 576, (100, 200, 110, 210), (1000, 8500, 100)),
    ('17b over zenith, zoom a2 fixed', 17, 7, 0, 0, 704, 576, (300, 500, 400, 576), (35000, 8800, 200)),
    ('17b entry wraps, zoom out', 145, 4, 0, 0, 704, 576, (-100, -100, 804, 676), (40000, 9500, 1000)),
    ('17b small rect keeps zoom', 17, 4, 0, 0, 704, 576, (500, 100, 503, 200), (18000, 3000, 300)),
    ('17b zoom 0', 17, 4, 0, 0, 704, 576, (300, 250, 400, 330), (1000, 3000, 0)),
    # 18
    ('18 pan 1400 becomes 183', 18, 0, 0, 0, 151, 480, (60, 230, 70, 250), (1390, 505, 7)),
    ('18 pan 170 becomes 1387', 19, 0, 0, 0, 151, 480, (80, 230, 90, 250), (180, 505, 7)),
    ('18 general', 18, 0, 0, 0, 640, 480, (100, 300, 200, 400), (700, 1000, 7)),
    ('18 vertical keeps pan', 18, 0, 0, 0, 640, 480, (500, 400, 600, 480), (700, 1500, 7)),
    # 160
    ('160 general', 160, 0, 0, 0, 640, 480, (400, 100, 500, 200), (1000, 3000, 9)),
    ('160 modulo entry, tilt 0', 160, 0, 0, 0, 640, 480, (0, 0, 100, 20), (131260 + 50, 100, 9)),
    ('160 tilt entry limited, vertical', 160, 0, 0, 0, 640, 480, (500, 300, 600, 400), (1000, 7000, 9)),
    # 168
    ('168 pan -3 becomes 0', 168, 0, 0, 0, 640, 480, (240, 220, 260, 260), (1, 30, 1)),
    ('168 pan 90 becomes 87', 168, 0, 0, 0, 640, 480, (624, 220, 640, 260), (70, 30, 1)),
    ('168 tilt clamps both ways', 168, 0, 0, 0, 640, 480, (310, 0, 330, 10), (40, 5, 1)),
    ('168 tilt 56', 168, 0, 0, 0, 640, 480, (310, 470, 330, 480), (40, 50, 1)),
    ('168 centred nothing to do', 168, 0, 0, 0, 640, 480, (0, 0, 640, 480), (40, 30, 1)),
    # entry
    ('161 is no model', 161, 0, 0, 0, 640, 480, (0, 0, 100, 100), (100, 100, 100)),
    ('negative pan', 168, 0, 0, 0, 640, 480, (0, 0, 100, 100), (-1, 30, 1)),
    ('negative zoom', 168, 0, 0, 0, 640, 480, (0, 0, 100, 100), (40, 30, -1)),
    ('width 0', 168, 0, 0, 0, 0, 480, (0, 0, 100, 100), (40, 30, 1)),
    ('height 0', 0x45100000, 0, 0, 0, 640, 0, (0, 0, 100, 100), (1000, 2000, 300)),
    ('huge rectangle', 18, 0, 0, 0, 640, 480, (-2**31, -2**31, 2**31 - 1, 2**31 - 1), (700, 1000, 7)),
    ('huge position', 0x45100000, 0, 0, 0, 640, 480, (0, 0, 20, 20), (INT32_MAX, INT32_MAX, INT32_MAX)),
]

REQUIRED = {
    'fov:wrap-pan-entry', 'fov:clamp-tilt-entry', 'fov:zoom-below-t', 'fov:zoom-above-limit', 'fov:L=1',
    'fov:tilt-clamp-high', 'fov:tilt-clamp-low', 'fov:s1=1', 'fov:s1=-1', 'fov:s2=1', 'fov:s2=-1',
    'fov:flip', 'fov:r=5', 'fov:zoom-round16', 'fov:zoom-kept', 'fov:no-zoom-control',
    '162:tilt-mod', '162:L=1', '162:o-negated', '162:tilt-0', '162:tilt-12596', '162:pan-mod',
    '162:right', '162:left', '162:zoom-round32', '162:zoom-kept',
    'centi:tilt-9219', 'centi:tilt--500', 'centi:wrap-pan-entry', 'centi:over-zenith', 'centi:near-zenith',
    'centi:general', 'centi:zoom-round16', 'centi:zoom-limit', 'centi:zoom-kept',
    'deci:over-zenith', 'deci:near-zenith', 'deci:general', 'deci:r=1', 'deci:r=3', 'deci:zoom-kept',
    'deci:step0', 'deci:step1', 'deci:step2', 'deci:step3', 'deci:step4', 'deci:step5', 'deci:step6',
    '17a:wide', '17a:narrow', '17a:tilt-9000', '17a:tilt-0', '17a:vertical', '17a:S-high', '17a:S-whole',
    '17a:S-between', '17a:zoom-kept', '17a:zoom-round32', '17a:zoom-changed', '17a:tilt-offset-0',
    '17b:over-zenith', '17b:near-zenith', '17b:general', '17b:zoom-kept', '17b:zoom-round16',
    '17b:a2-fixed', '17b:a2-tilt',
    '18:tilt-1595', '18:tilt-505', '18:vertical', '18:pan-high', '18:pan-low',
    '160:pan-mod', '160:tilt-entry-6300', '160:tilt-6300', '160:tilt-0', '160:vertical',
    '168:tilt-0', '168:tilt-56', '168:pan-0', '168:pan-87',
    'fault',
}


def main():
    lines = ['// Generated by ptz3d_expected.py from the positioning formulas; do not edit.',
             '// label, type, sub, extra, quality, width, height, {l, t, r, b}, {pan, tilt, zoom} -> bits, {pan, tilt, zoom}']
    for label, dtype, sub, extra, q, W, H, rect, pos in CASES:
        bits, P, T, Z = calc(dtype, sub, extra, q, W, H, rect, pos)
        lines.append('{"%s", 0x%X, %d, 0x%X, %d, %d, %d, {%d, %d, %d, %d}, {%d, %d, %d}, %d, {%d, %d, %d}},' % (
            label, dtype, sub, extra, q, W, H, *rect, *pos, bits, P, T, Z))
    missing = REQUIRED - hits
    if missing:
        sys.exit('cases miss: ' + ', '.join(sorted(missing)))
    print('\n'.join(lines))


if __name__ == '__main__':
    main()
