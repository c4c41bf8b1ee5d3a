#!/usr/bin/env python3
"""A reader of format 19 database files written from the file's description alone, taking every
rule at its word: the packing of the password with its groups and ⌊6k/8⌋ length, a scrambling
round that must come back as 64 bytes, a string field unpacked from its stated length only.
It checks that the checked-in fixtures open for readers built that way too.

    python3 literal_reader.py format19_three_cycles.passwd "Tessaly fixture 19"   # needs sympy
"""
import hashlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "crypto"))
import reference_vectors as rv  # noqa: E402

PRE_KEYS = [0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1,
            0x510E527FADE682D1, 0x9B05688C2B3E6C1F, 0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179]
PRE_SEEDS = [0x428A2F98D728AE22, 0x7137449123EF65CD, 0xB5C0FBCFEC4D3B2F, 0xE9B5DBA58189DBBC,
             0x3956C25BF348B538, 0x59F111F1B605D019, 0x923F82A4AF194F9B, 0xAB1C5ED5DA6D8118]


class Bad(Exception):
    pass


def pack_master(text):
    codes = []
    for ch in text:
        c = rv.ALPHABET.index(ch) + 1
        codes += [0, c - 63] if c > 63 else [c]
    k = len(codes)
    codes += [0] * 4
    out = bytearray(3 * ((k + 3) // 4 + 1))
    g = 0
    while 4 * g < k - 1:  # every group that starts before the last real code
        c0, c1, c2, c3 = codes[4 * g:4 * g + 4]
        out[3 * g:3 * g + 3] = bytes([(c0 << 2) | (c1 >> 4 & 3), (c1 << 4 | (c2 >> 2 & 15)) & 255, (c2 << 6 | c3) & 255])
        g += 1
    return bytes(out[:6 * k // 8])


def digest(st, password, cycles, codetype):
    packed = pack_master(password[:150])
    if not packed:
        raise Bad("password packs to nothing")
    d = b""
    for r in range(1 << (cycles - 1)):
        if r == 0:
            d = hashlib.sha512(packed).digest()
        else:
            t = d.split(b"\0", 1)[0]
            d = hashlib.sha512(t + bytes(64 - len(t))).digest()
        if codetype == 3:
            z = (int.from_bytes(d, "big") * st.P + st.Q) % (1 << 512)
            d = z.to_bytes((z.bit_length() + 7) // 8, "big")
            if len(d) != 64:
                raise Bad("Bad length returned from PreScram.")
    return d


def le(b):
    return int.from_bytes(b, "little")


def idea_key_decrypt(st, ws):
    out = []
    for i in range(0, len(ws), 4):
        z = rv.words_value(rv.idea_block(ws[i:i + 4], st.dec), 16)
        out += rv.value_words((z * st.Ainv + st.D) % (1 << 64), 4, 16)
    return out


def byte_decrypt(st, data):
    out = b""
    for i in range(0, len(data), 8):
        b = data[i:i + 8]
        w = rv.idea_block([b[0] * 256 + b[1], b[2] * 256 + b[3], b[4] * 256 + b[5], b[6] * 256 + b[7]], st.dec)
        z = rv.words_value(w, 16)
        out += ((z * st.Ainv + st.D) % (1 << 64)).to_bytes(8, "big")
    return out


def unpack_stored(data):
    bits = int.from_bytes(data, "big")
    total = len(data) * 8 // 6
    codes = [(bits >> (len(data) * 8 - 6 * (j + 1))) & 63 for j in range(total)]
    text, j, i = "", 0, 0
    while j < len(codes):
        if i % 10 == 0:
            if codes[j] == 0:
                break
            j += 1
            if j >= len(codes):
                break
        c = codes[j]
        j += 1
        if c == 0:
            if j >= len(codes) or codes[j] == 0:
                break
            c = codes[j] + 63
            j += 1
        text += rv.ALPHABET[c - 1]
        i += 1
    return text


def string_field(st, line):
    if line == "":
        return ""
    raw = bytes.fromhex(line)
    n = ((raw[0] & 0x7F) << 8) | raw[1]
    return unpack_stored(byte_decrypt(st, raw[2:])[:n])


def hexwords(text, k, width):
    if len(text) != k * width // 4:
        raise Bad("number of characters out of range")
    return rv.value_words(int(text, 16), k, width)


def read(path, password):
    lines = open(path, newline="").read().split("\n")
    pos = [0]

    def line():
        pos[0] += 1
        return lines[pos[0] - 1]

    def num():
        return int(line().strip(), 0)

    if line() != "0s0t0a0r0t0o0f0f0i0l0e0":
        raise Bad("start marker")
    fmt = num()
    if fmt != 19:
        raise Bad("only format 19 here")
    n_header, cycles, codetype = num(), num(), num()
    line()  # time of the save
    mk, ms, pk, ps = (hexwords(line(), 2, 32) for _ in range(4))
    ik = hexwords(line(), 8, 16)
    hashw = hexwords(line(), 16, 32)
    if not line():
        raise Bad("checksum line empty")
    if n_header > 25:
        num(), num()
    for _ in range(max(0, n_header - 28)):
        line()
    counts = [num() for _ in range(12)]
    systems = counts[3]

    st = rv.State()
    rv.prekey_setup(st, PRE_KEYS)
    rv.preseed_setup(st, PRE_SEEDS)
    d = digest(st, password, cycles, codetype)
    mult = rv.multiplier_setup(st, [le(d[8:12]), le(d[12:16])])
    rv.multiplier_setup(st, [le(d[24:28]), le(d[28:32])])
    rv.key_setup(st, mult, [d[i + 1] * 256 + d[i + 9] for i in range(8)])
    rv.addend_setup(st, [le(d[0:4]), le(d[4:8])])
    mk = rv.word_decrypt(st, mk)
    pk = rv.word_decrypt(st, pk)
    ms = rv.word_decrypt(st, ms)
    ps = rv.word_decrypt(st, ps)
    ik = idea_key_decrypt(st, ik)
    fwd, inv = rv.permutation(st, pk, ps, ik)
    rv.key_setup(st, mk, ik)
    rv.addend_setup(st, ms)
    h = b""
    for b in range(8):
        w = rv.word_decrypt(st, hashw[2 * b:2 * b + 2])
        h += w[0].to_bytes(4, "big") + w[1].to_bytes(4, "big")
    if bytes(h[inv[i]] for i in range(64)) != d:
        raise Bad("Incorrect password")

    records = []
    for i in range(1, systems + 1):
        start = pos[0]
        if num() != i:
            raise Bad("Record out of sequence.")
        count = num()
        if count not in (10, 30):
            raise Bad("Number of lines must be either 10 or 30.")
        if num() != 2:
            raise Bad("Record Type label bad.")
        num()
        flags = num() ^ 1
        if num() != 0 or num() != 1:
            raise Bad("program option or system type")
        e = num()
        rec = {"flags": flags, "live": e >= 0, "entries": []}
        skipped = 0
        if e >= 0:
            line()  # list tag
            for j in range(e + 2):
                entry = [num(), line(), num(), line(), num(), line()]
                if j >= 2:
                    entry += [string_field(st, line()), line(), string_field(st, line()), line()]
                    skipped += 10
                rec["entries"].append(entry)
        rec["name"] = string_field(st, line())
        if e >= 0:
            line()
            rec["location"], _, rec["user"], _, rec["password"], _ = (
                string_field(st, line()), line(), string_field(st, line()), line(), string_field(st, line()), line())
        rec["date"] = line()
        if pos[0] - start - skipped != count:
            raise Bad("Line count wrong for system number %i (%s)." % (i, rec["name"]))
        records.append(rec)
    if line() != "9e9n9d9o9f9f9i9l9e9":
        raise Bad("Bad passwd file. End string missing.")
    return records


if __name__ == "__main__":
    for r in read(sys.argv[1], sys.argv[2]):
        print(r)
