#!/usr/bin/env python3
"""Splits a built Data folder for the page: python3 web/pack-music.py DATA PACKED MUSIC.

The long sounds (16-bit PCM waves over 256 KiB: the music, streamed by the
game) become Ogg Vorbis files in MUSIC, listed in MUSIC/music.json with the
wave's rate, channels and sample frames; the page decodes each back into
the same-named wave before the game opens it (web/zarnoth-glue.js). Every
other file is copied into PACKED, which the build packs whole. PCM does not
compress, and the page must download little. Files are redone only when
their source is newer; what no longer comes from DATA is removed."""
import json
import os
import shutil
import subprocess
import sys
import wave

LONG = 256 * 1024  # bytes of a wave file above which it travels encoded
QUALITY = '2'  # oggenc's scale, -1..10; music at 22 kHz mono stays clean


def newer(source, target):
    return not os.path.exists(target) or os.path.getmtime(source) > os.path.getmtime(target)


def wave_format(path):
    """(rate, channels, frames) of a 16-bit PCM wave, or None for another file."""
    try:
        with wave.open(path, 'rb') as w:
            if w.getsampwidth() != 2 or w.getcomptype() != 'NONE':
                return None
            return w.getframerate(), w.getnchannels(), w.getnframes()
    except (wave.Error, EOFError):
        return None


def main():
    if len(sys.argv) != 4:
        print('usage: pack-music.py DATA PACKED MUSIC', file=sys.stderr)
        return 2
    data, packed, music = sys.argv[1:]
    os.makedirs(packed, exist_ok=True)
    os.makedirs(music, exist_ok=True)
    tracks = []
    kept = set()
    for name in sorted(os.listdir(data)):
        source = os.path.join(data, name)
        if not os.path.isfile(source):
            continue
        form = None
        if name.lower().endswith('.wav') and os.path.getsize(source) > LONG:
            form = wave_format(source)
        if form is None:
            target = os.path.join(packed, name)
            if newer(source, target):
                shutil.copy2(source, target)
            kept.add(target)
            continue
        ogg = os.path.splitext(name)[0] + '.ogg'
        target = os.path.join(music, ogg)
        if newer(source, target):
            subprocess.run(['oggenc', '-Q', '-q', QUALITY, '-o', target, source], check=True)
        kept.add(target)
        rate, channels, frames = form
        tracks.append({'wave': name, 'ogg': ogg, 'rate': rate, 'channels': channels,
                       'frames': frames})
    manifest = os.path.join(music, 'music.json')
    with open(manifest, 'w', encoding='utf-8') as out:
        json.dump(tracks, out, indent=1)
        out.write('\n')
    kept.add(manifest)
    for folder in (packed, music):
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if path not in kept and os.path.isfile(path):
                os.remove(path)
    return 0


if __name__ == '__main__':
    sys.exit(main())
