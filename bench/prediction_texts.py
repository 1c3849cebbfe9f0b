#!/usr/bin/env python3
"""Writes the held-out texts of the word-prediction benchmark into a folder, as UTF-8:

  persuasion.txt, prideprejudice.txt  two novels of one writer, Jane Austen, from the data
                                      of Debian's r-cran-janeaustenr (an R lazy-load
                                      database, read here without R)
  emma.txt                            a third, to tune the English model on (never the
                                      held-out Persuasion)
  thai.txt                            the Thai translations (msgstr) of Debian's
                                      gnome-settings-daemon-common, one a line: Thai text
                                      that the build's word-frequency list never counted

  prediction_texts.py FOLDER DEBS...

DEBS are the two .deb files (apt-get download fetches them; nothing is installed).
"""
import gzip, os, struct, subprocess, sys, tempfile, zlib


class RData:
    """Just enough of R's XDR serialisation for the package's character vectors."""

    def __init__(self, data):
        self.b, self.p, self.refs = data, 0, []

    def int(self):
        v = struct.unpack('>i', self.b[self.p:self.p + 4])[0]
        self.p += 4
        return v

    def item(self):
        flags = self.int()
        kind, attr, tag = flags & 0xFF, flags & (1 << 9), flags & (1 << 10)
        if kind == 254 or kind in (253, 242, 241, 251, 252, 250):
            return None
        if kind == 255:
            index = flags >> 8 or self.int()
            return self.refs[index - 1]
        if kind == 1:
            symbol = ('symbol', self.item())
            self.refs.append(symbol)
            return symbol
        if kind == 9:
            n = self.int()
            if n == -1:
                return None
            text = self.b[self.p:self.p + n].decode('utf-8', 'replace')
            self.p += n
            return text
        if kind in (2, 6):
            pairs = []
            while True:
                if attr:
                    self.item()
                name = self.item() if tag else None
                pairs.append((name, self.item()))
                flags = self.int()
                kind, attr, tag = flags & 0xFF, flags & (1 << 9), flags & (1 << 10)
                if kind == 254:
                    return pairs
                if kind not in (2, 6):
                    self.p -= 4
                    pairs.append((None, self.item()))
                    return pairs
        n = self.int()
        if kind in (16, 19, 20):
            value = [self.item() for _ in range(n)]
        elif kind in (10, 13):
            value = list(struct.unpack('>%di' % n, self.b[self.p:self.p + 4 * n]))
            self.p += 4 * n
        elif kind == 14:
            value = list(struct.unpack('>%dd' % n, self.b[self.p:self.p + 8 * n]))
            self.p += 8 * n
        else:
            raise ValueError('R type %d is not read here' % kind)
        if attr:
            return ('attributes', value, self.item())
        return value


def unserialize(data):
    if data[:2] != b'X\n':
        raise ValueError('not an XDR serialisation')
    r = RData(data)
    r.p = 2
    version = r.int()
    r.int(), r.int()
    if version == 3:
        r.p += 4 + r.int()
    return r.item()


def austen(root, folder):
    data = os.path.join(root, 'usr/lib/R/site-library/janeaustenr/data')
    index = unserialize(gzip.decompress(open(os.path.join(data, 'Rdata.rdx'), 'rb').read()))
    variables = index[1][0]
    offsets, names = variables[1], variables[2][0][1]
    db = open(os.path.join(data, 'Rdata.rdb'), 'rb').read()
    for (offset, length), name in zip(offsets, names):
        if name not in ('persuasion', 'prideprejudice', 'emma'):
            continue
        lines = unserialize(zlib.decompress(db[offset + 4:offset + length]))
        with open(os.path.join(folder, name + '.txt'), 'w', encoding='utf-8') as out:
            out.write('\n'.join(line or '' for line in lines))


def translations(path):
    data = open(path, 'rb').read()
    order = '<' if struct.unpack('<I', data[:4])[0] == 0x950412de else '>'
    count, _, table = struct.unpack(order + '3I', data[8:20])
    for i in range(count):
        length, offset = struct.unpack(order + '2I', data[table + 8 * i:table + 8 * i + 8])
        for text in data[offset:offset + length].decode('utf-8', 'replace').split('\0'):
            yield text


def thai(root, folder):
    mo = os.path.join(root, 'usr/share/locale/th/LC_MESSAGES/gnome-settings-daemon.mo')
    with open(os.path.join(folder, 'thai.txt'), 'w', encoding='utf-8') as out:
        for text in translations(mo):
            line = ' '.join(text.split())
            if any('\u0e01' <= c <= '\u0e4e' for c in line):
                out.write(line + '\n')


def main():
    folder, debs = sys.argv[1], sys.argv[2:]
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as root:
        for deb in debs:
            subprocess.run(['dpkg-deb', '-x', deb, root], check=True)
        austen(root, folder)
        thai(root, folder)


if __name__ == '__main__':
    main()
