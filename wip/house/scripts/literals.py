#!/usr/bin/env python3
"""QStringLiteral("...") -> u"..."_s in .cpp files, adding `using namespace Qt::StringLiterals;`."""
import re, sys, pathlib

def convert(text):
    out = []
    i = 0
    n = len(text)
    changed = False
    key = 'QStringLiteral('
    while True:
        j = text.find(key, i)
        if j < 0:
            out.append(text[i:]); break
        # skip occurrences inside comments/strings roughly: require previous char not alnum/_
        if j > 0 and (text[j-1].isalnum() or text[j-1] == '_'):
            out.append(text[i:j+len(key)]); i = j + len(key); continue
        k = j + len(key)
        # parse: whitespace, then one or more string literals separated by whitespace/newlines, then ')'
        pieces = []
        p = k
        ok = True
        while True:
            m = re.match(r'\s*', text[p:]); p += m.end()
            if p + 1 < n and text[p] == 'R' and text[p+1] == '"':
                # raw string R"delim( ... )delim"
                d_end = text.find('(', p + 2)
                delim = text[p+2:d_end]
                close = text.find(')' + delim + '"', d_end)
                if d_end < 0 or close < 0: ok = False; break
                pieces.append((p, close + len(delim) + 2)); p = close + len(delim) + 2
            elif p < n and text[p] == '"':
                q = p + 1
                while q < n and text[q] != '"':
                    if text[q] == '\\': q += 2
                    else: q += 1
                if q >= n: ok = False; break
                pieces.append((p, q + 1)); p = q + 1
            else:
                break
        if not ok or not pieces or p >= n or text[p] != ')':
            out.append(text[i:j+len(key)]); i = j + len(key); continue
        # build replacement: keep layout between pieces
        s = text[k:pieces[0][0]]  # leading whitespace (usually none)
        rep = 'u' + text[pieces[0][0]:pieces[-1][1]] + '_s'
        out.append(text[i:j]); out.append(s.strip() + rep)
        i = p + 1
        changed = True
    return ''.join(out), changed

def add_using(text):
    if 'using namespace Qt::StringLiterals;' in text: return text
    lines = text.split('\n')
    last = -1
    for idx, l in enumerate(lines):
        if l.startswith('#include'): last = idx
    if last < 0: return text
    lines.insert(last + 1, '\nusing namespace Qt::StringLiterals;')
    return '\n'.join(lines)

for f in sys.argv[1:]:
    path = pathlib.Path(f)
    t = path.read_text(encoding='utf-8')
    nt, ch = convert(t)
    if ch:
        nt = add_using(nt)
        path.write_text(nt, encoding='utf-8')
