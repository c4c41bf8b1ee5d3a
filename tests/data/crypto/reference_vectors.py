#!/usr/bin/env python3
"""Second, independent implementation of the database cipher primitives, written from their
description in plain Python integers. It prints the fixed vectors checked in beside it; the C++
tests compare the program against them, so a refactor cannot silently change file bytes.

    python3 reference_vectors.py   # rewrites *.vec in this folder (needs sympy)
"""
import os
from sympy import isprime

M16, M32, M64 = 0xFFFF, 0xFFFFFFFF, (1 << 64) - 1
HERE = os.path.dirname(os.path.abspath(__file__))


# ---- IDEA -----------------------------------------------------------------------------------
def mul(a, b):
    a = a or 0x10000
    b = b or 0x10000
    return (a * b % 0x10001) & M16


def mul_inv(x):
    return x if x <= 1 else pow(x, -1, 0x10001)


def idea_enc_keys(key):
    k = 0
    for w in key:
        k = (k << 16) | w
    z = []
    for i in range(52):
        if i and i % 8 == 0:
            k = ((k << 25) | (k >> 103)) & ((1 << 128) - 1)
        z.append((k >> (112 - 16 * (i % 8))) & M16)
    return z


def idea_dec_keys(z):
    # Inverting the schedule round by round: the decryption of the block must give it back,
    # which the self-check below confirms.
    d = [0] * 52
    for r in range(9):
        e = 48 - 6 * r  # encryption key-mixing subkeys of the step being undone
        d[6 * r] = mul_inv(z[e])
        if r in (0, 8):
            d[6 * r + 1] = (-z[e + 1]) & M16
            d[6 * r + 2] = (-z[e + 2]) & M16
        else:
            d[6 * r + 1] = (-z[e + 2]) & M16
            d[6 * r + 2] = (-z[e + 1]) & M16
        d[6 * r + 3] = mul_inv(z[e + 3])
        if r < 8:
            d[6 * r + 4] = z[e - 2]
            d[6 * r + 5] = z[e - 1]
    return d


def idea_block(x, k):
    x1, x2, x3, x4 = x
    for r in range(8):
        s = k[6 * r:6 * r + 6]
        x1 = mul(x1, s[0]); x2 = (x2 + s[1]) & M16; x3 = (x3 + s[2]) & M16; x4 = mul(x4, s[3])
        t0 = mul(x1 ^ x3, s[4])
        t1 = mul(((x2 ^ x4) + t0) & M16, s[5])
        t0 = (t0 + t1) & M16
        x1 ^= t1; x4 ^= t0
        x2, x3 = x3 ^ t1, x2 ^ t0
    return [mul(x1, k[48]), (x3 + k[49]) & M16, (x2 + k[50]) & M16, mul(x4, k[51])]


# ---- cipher state ---------------------------------------------------------------------------
class State:
    def __init__(self):
        self.C = 1 << 64
        self.A = self.Ainv = self.B = self.D = 0
        self.enc = self.dec = None
        self.P = self.Q = 0


def words_value(ws, width):
    v = 0
    for w in ws:
        v = (v << width) | w
    return v


def value_words(v, k, width):
    return [(v >> (width * (k - 1 - i))) & ((1 << width) - 1) for i in range(k)]


def next_prime_above(t):
    a = t + 1
    while not isprime(a):
        a += 1
    return a


def multiplier_setup(st, words):
    n = len(words)
    st.C = 1 << (32 * n)
    a = next_prime_above(words_value(words, 32))
    a %= st.C
    st.A = a
    st.Ainv = pow(a, -1, st.C)
    return value_words(a, n, 32)


def key_setup(st, words, idea_key):
    st.enc = idea_enc_keys(idea_key)
    st.dec = idea_dec_keys(st.enc)
    st.A = words_value(words, 32)
    st.Ainv = pow(st.A, -1, st.C)


def addend_setup(st, words):
    assert st.C == 1 << 64
    st.B = words_value(words, 32)
    st.D = ((0 - st.B) % st.C) * st.Ainv % st.C


def split_pair(w0, w1):
    return [w0 & M16, w0 >> 16, w1 & M16, w1 >> 16]


def join_pair(b):
    return b[0] | (b[1] << 16), b[2] | (b[3] << 16)


def word_encrypt(st, ws):
    ws = list(ws) + [0] * (len(ws) % 2)
    out = []
    for i in range(0, len(ws), 2):
        z = (((ws[i] << 32) | ws[i + 1]) * st.A + st.B) % (1 << 64)
        out += join_pair(idea_block(split_pair(z >> 32, z & M32), st.enc))
    return out


def word_decrypt(st, ws):
    out = []
    for i in range(0, len(ws), 2):
        w0, w1 = join_pair(idea_block(split_pair(ws[i], ws[i + 1]), st.dec))
        z = (((w0 << 32) | w1) * st.Ainv + st.D) % (1 << 64)
        out += [z >> 32, z & M32]
    return out


def idea_key_encrypt(st, ws):
    out = []
    for i in range(0, len(ws), 4):
        z = (words_value(ws[i:i + 4], 16) * st.A + st.B) % (1 << 64)
        out += idea_block(value_words(z, 4, 16), st.enc)
    return out


def byte_encrypt(st, data):
    data = bytes(data) + bytes(-len(data) % 8)
    out = b""
    for i in range(0, len(data), 8):
        z = (int.from_bytes(data[i:i + 8], "big") * st.A + st.B) % (1 << 64)
        b = z.to_bytes(8, "big")
        w = idea_block([b[0] * 256 + b[1], b[2] * 256 + b[3], b[4] * 256 + b[5], b[6] * 256 + b[7]], st.enc)
        out += b"".join(x.to_bytes(2, "big") for x in w)
    return out


def randgmp_step(st, s):
    st.B = (st.B + 1) % st.C
    z = st.B * st.A % st.C
    return join_pair(idea_block(split_pair(z >> 32, z & M32), st.enc))


def randgmp_next(st, s, m):
    s = randgmp_step(st, s)
    r = words_value(s, 32) * m // (st.C - 1)
    return (r & M32, s[1]), r & M32


def permutation(st, key, seed, idea_key, n=64):
    prime = multiplier_setup(st, key)
    key_setup(st, prime, idea_key)
    addend_setup(st, seed)
    s = (0, 0)
    for _ in range(100):
        s = randgmp_step(st, s)
    fwd, inv = [-1] * n, [-1] * n
    for i in range(n):
        s, r = randgmp_next(st, s, n)
        for t in range(n):
            p = (r + t) % n
            if fwd[p] == -1:
                fwd[p] = i
                inv[i] = p
                break
    return fwd, inv


def prekey_setup(st, keys):
    t = words_value(keys, 64)
    p = t
    while not isprime(p):
        p += 1
    st.P = p % (1 << 512)
    return value_words(st.P, 8, 64)


def preseed_setup(st, seeds):
    st.Q = words_value(seeds, 64) % (1 << 512)


def prescram(st, d):
    z = (int.from_bytes(d, "big") * st.P + st.Q) % (1 << 512)
    return z.to_bytes(64, "big")


# ---- 6-bit packing --------------------------------------------------------------------------
ALPHABET = (" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
            "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t")


def pack(text, mode, fillers=()):
    codes, fill = [], iter(fillers)
    for i, ch in enumerate(text):
        if mode == 1 and i % 10 == 0:
            codes.append(next(fill))
        c = ALPHABET.index(ch) + 1
        codes += [0, c - 63] if c > 63 else [c]
    k = len(codes)
    codes += [0] * 4
    out = b""
    for g in range((k + 3) // 4):
        c0, c1, c2, c3 = codes[4 * g:4 * g + 4]
        out += bytes([(c0 << 2) | (c1 >> 4 & 3), (c1 << 4 | (c2 >> 2 & 15)) & 255, (c2 << 6 | c3) & 255])
    n = 6 * k // 8 if mode == 0 else (6 * k + 7) // 8
    return out, n


# ---- vectors --------------------------------------------------------------------------------
def hx(ws, width):
    return " ".join(format(w, "0%dX" % (width // 4)) for w in ws)


def main():
    # IDEA self-check against the published vector before anything is derived from it.
    z = idea_enc_keys(list(range(1, 9)))
    assert idea_block([0, 1, 2, 3], z) == [0x11FB, 0xED2B, 0x0198, 0x6DE5]
    assert idea_block([0x11FB, 0xED2B, 0x0198, 0x6DE5], idea_dec_keys(z)) == [0, 1, 2, 3]

    header = "# From quorvel's reference_vectors.py (independent Python implementation), computed once;\n" \
             "# a change here changes the bytes of stored database files.\n"

    cases = [
        dict(Multiplier=[0x9E3779B9, 0x7F4A7C15], IdeaKey=[0x0123, 0x4567, 0x89AB, 0xCDEF, 0xFEDC, 0xBA98, 0x7654, 0x3210],
             Addend=[0xDEADBEEF, 0x01234567], Words=[0x00000000, 0x00000001, 0xFFFFFFFF, 0x80000000, 0x12345678],
             Bytes=b"abcdefghi", Key16=[1, 2, 3, 4, 0xFFFF, 0x8000, 0, 0x1234]),
        # The largest 64-bit prime: its next prime lies above 2^64 and is reduced to 13.
        dict(Multiplier=[0xFFFFFFFF, 0xFFFFFFC5], IdeaKey=[0xFFFF] * 8,
             Addend=[0xFFFFFFFF, 0xFFFFFFFF], Words=[0, 0, 0xFFFFFFFF, 0xFFFFFFFF],
             Bytes=bytes(range(250, 256)) + bytes(10), Key16=[0] * 8),
        dict(Multiplier=[0, 2], IdeaKey=[0, 0, 0, 0, 0, 0, 0, 1], Addend=[0, 0], Words=[7],
             Bytes=b"\x00", Key16=[0xFFFF] * 8),
    ]
    with open(os.path.join(HERE, "word_cipher.vec"), "w") as f:
        f.write(header)
        f.write("# Multiplier set-up (prime search), key set-up, addend set-up; then the word, IDEA-key and byte ciphers.\n")
        for c in cases:
            st = State()
            prime = multiplier_setup(st, c["Multiplier"])
            key_setup(st, prime, c["IdeaKey"])
            addend_setup(st, c["Addend"])
            enc = word_encrypt(st, c["Words"])
            assert word_decrypt(st, enc)[:len(c["Words"])] == c["Words"]
            f.write("\nMultiplier = %s\nPrime = %s\nIdeaKey = %s\nAddend = %s\n" % (
                hx(c["Multiplier"], 32), hx(prime, 32), hx(c["IdeaKey"], 16), hx(c["Addend"], 32)))
            f.write("Words = %s\nWordCipher = %s\n" % (hx(c["Words"], 32), hx(enc, 32)))
            f.write("Key16 = %s\nKey16Cipher = %s\n" % (hx(c["Key16"], 16), hx(idea_key_encrypt(st, c["Key16"]), 16)))
            f.write("Bytes = %s\nByteCipher = %s\n" % (c["Bytes"].hex().upper(), byte_encrypt(st, c["Bytes"]).hex().upper()))

    with open(os.path.join(HERE, "permutation.vec"), "w") as f:
        f.write(header)
        f.write("# Keyed generator (randgmp) and the 64-position permutation: Forward[p] = index.\n")
        for key, seed, ik in [([0x12345678, 0x9ABCDEF1], [0x0F1E2D3C, 0x4B5A6978], [1, 2, 3, 4, 5, 6, 7, 8]),
                              ([0, 3], [0, 0], [0] * 8),
                              ([0xFFFFFFFF, 0xFFFFFFC5], [0xFFFFFFFF, 0xFFFFFFFF], [0xFFFF] * 8)]:
            st = State()
            fwd, inv = permutation(st, key, seed, ik)
            assert sorted(fwd) == list(range(64)) and all(inv[fwd[p]] == p for p in range(64))
            # Generator draws continuing from the state the permutation left.
            s, draws = (0, 0), []
            for m in (64, 1000, 0xFFFFFFFF):
                s, r = randgmp_next(st, s, m)
                draws.append(r)
            f.write("\nKey = %s\nSeed = %s\nIdeaKey = %s\nForward = %s\nThenNext = %s\n" % (
                hx(key, 32), hx(seed, 32), hx(ik, 16), " ".join(str(x) for x in fwd), hx(draws, 32)))

    with open(os.path.join(HERE, "prescram.vec"), "w") as f:
        f.write(header)
        f.write("# Pre-key set-up (next prime at or above), pre-seed set-up, and the scrambling step.\n")
        pk_cases = [
            ([0x0123456789ABCDEF, 0xFEDCBA9876543210, 0x0F0F0F0F0F0F0F0F, 0xF0F0F0F0F0F0F0F0,
              0x1111111111111111, 0x2222222222222222, 0x3333333333333333, 0x4444444444444444],
             [0x5555555555555555, 0x6666666666666666, 0x7777777777777777, 0x8888888888888888,
              0x9999999999999999, 0xAAAAAAAAAAAAAAAA, 0xBBBBBBBBBBBBBBBB, 0xCCCCCCCCCCCCCCCC],
             bytes(range(64))),
            # A prime value is kept as it is (2), and with a digest of zeros the result is Q:
            # a value far below 2^504 that keeps its leading zero bytes.
            ([0] * 7 + [2], [0] * 7 + [5], bytes(64)),
            ([M64] * 8, [M64] * 8, bytes([0xFF]) * 64),
        ]
        for keys, seeds, d in pk_cases:
            st = State()
            p = prekey_setup(st, keys)
            preseed_setup(st, seeds)
            f.write("\nPreKeys = %s\nPrimeKeys = %s\nPreSeeds = %s\nDigest = %s\nScrambled = %s\n" % (
                hx(keys, 64), hx(p, 64), hx(seeds, 64), d.hex().upper(), prescram(st, d).hex().upper()))

    with open(os.path.join(HERE, "packing.vec"), "w") as f:
        f.write(header)
        f.write("# 6-bit packing. Mode 0 (master password) is deterministic; mode 1 lists its filler codes.\n")
        for text, mode, fillers in [("A", 0, ()), ("!", 0, ()), ("abcd", 0, ()), ("Secret pass!", 0, ()),
                                    ("\t~ 09AZaz", 0, ()), ("abcd", 1, (5,)), ("abcdefghij", 1, (1,)),
                                    ("abcdefghijk", 1, (63, 17)), ("P@ssw0rd with {braces} and\ttab", 1, (9, 22, 41))]:
            packed, n = pack(text, mode, fillers)
            f.write("\nText = %s\nMode = %d\nFillers = %s\nPacked = %s\nLength = %d\n" % (
                text.encode().hex().upper(), mode, " ".join(str(x) for x in fillers), packed.hex().upper(), n))


if __name__ == "__main__":
    main()
