#!/usr/bin/env python3
"""Starts the real game with SDL's dummy video and audio drivers, lets it run a few seconds of game
time, saves the frame on screen and checks that it shows something: not one flat colour."""
import os, struct, subprocess, sys, tempfile, zlib

def pixels(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, width, height, ctype = 8, b'', 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            width, height, depth, ctype = struct.unpack('>IIBB', body[:10])
            assert depth == 8, 'unexpected bit depth'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    bpp = {2: 3, 6: 4}[ctype]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows

def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, 'frame.png')
        env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy', ORROWEN_DATA_DIR=tmp)
        # Four seconds in, the logo and its caption are on screen.
        r = subprocess.run([game, '--size', '575', '450', '--screenshot', shot, '4'], env=env, timeout=120,
                           capture_output=True, text=True)
        if r.returncode != 0:
            print(r.stdout, r.stderr)
            sys.exit('the game exited with %d' % r.returncode)
        w, h, bpp, rows = pixels(shot)
        colours = {rows[y][x * bpp:x * bpp + 3] for y in range(0, h, 3) for x in range(0, w, 3)}
        print('%dx%d frame, %d distinct colours' % (w, h, len(colours)))
        if len(colours) < 20:
            sys.exit('the frame is blank')

main()
