#!/usr/bin/env python3
"""Installs the game with `cmake --install` into a temporary DESTDIR and checks the installed tree
the way a desktop sees it: the game alone in bin/, every asset the game reads and nothing else, a
valid desktop entry and AppStream metainfo, the icon in each hicolor size. Then it starts the
installed game headless from an unrelated working folder and checks that it draws a frame, and
starts a lone copy of the binary to check that missing assets give a message instead of a crash.

usage: install_tree.py BUILD_DIR SOURCE_DIR VERSION"""
import os, shutil, struct, subprocess, sys, tempfile, xml.etree.ElementTree as ET

build, source, version = sys.argv[1:4]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print('FAIL:', what)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120, **kw)


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        return None
    return struct.unpack('>II', head[16:24])


def game_files(root):
    out = set()
    for d in ('story', 'text', 'pictures', 'sound'):
        for base, _, files in os.walk(os.path.join(root, d)):
            for f in files:
                out.add(os.path.relpath(os.path.join(base, f), root))
    return out


with tempfile.TemporaryDirectory() as tmp:
    dest = os.path.join(tmp, 'root')
    r = run(['cmake', '--install', build, '--prefix', '/usr'], env=dict(os.environ, DESTDIR=dest))
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        sys.exit('cmake --install failed')
    usr = os.path.join(dest, 'usr')
    check(os.path.isdir(usr) and set(os.listdir(dest)) == {'usr'}, 'everything lands under DESTDIR/usr')

    # bin/: the game, and not the headless player or the tests.
    bindir = os.path.join(usr, 'bin')
    game = os.path.join(bindir, 'orrowen')
    check(os.access(game, os.X_OK), 'bin/orrowen is installed and executable')
    check(sorted(os.listdir(bindir)) == ['orrowen'], 'bin/ holds only orrowen, not %s' % os.listdir(bindir))

    # The assets: every file the game reads, and no notes or generator scripts.
    assets = os.path.join(usr, 'share/orrowen/assets')
    check(sorted(os.listdir(assets)) == ['pictures', 'sound', 'story', 'text'], 'assets/ holds the four folders')
    wanted = {f for f in game_files(os.path.join(source, 'assets'))
              if not f.endswith(('.md', '.py', '.pyc')) and not os.path.basename(f).startswith('README')}
    got = game_files(assets)
    check(got == wanted, 'installed assets match the game\'s; missing %s, extra %s'
          % (sorted(wanted - got)[:5], sorted(got - wanted)[:5]))
    check(any(f.endswith('.ogg') for f in got) and any(f.endswith('.svg') for f in got),
          'sounds and pictures are installed')

    # Desktop entry.
    desktop = os.path.join(usr, 'share/applications/org.orrowen.Orrowen.desktop')
    check(os.path.isfile(desktop), 'the desktop entry is installed')
    if os.path.isfile(desktop):
        r = run(['desktop-file-validate', desktop])
        check(r.returncode == 0 and not r.stdout.strip(), 'desktop-file-validate: ' + r.stdout + r.stderr)
        entry = dict(l.split('=', 1) for l in open(desktop, encoding='utf-8') if '=' in l)
        check(entry.get('Exec', '').split()[0:1] == ['orrowen'], 'the launcher runs orrowen from PATH')
        check(entry.get('Icon', '').strip() == 'orrowen', 'the launcher\'s icon is "orrowen"')

    # AppStream metainfo.
    metainfo = os.path.join(usr, 'share/metainfo/org.orrowen.Orrowen.metainfo.xml')
    check(os.path.isfile(metainfo), 'the metainfo is installed')
    if os.path.isfile(metainfo):
        r = run(['appstreamcli', 'validate', '--no-net', metainfo])
        check(r.returncode == 0, 'appstreamcli validate: ' + r.stdout + r.stderr)
        comp = ET.parse(metainfo).getroot()
        check(comp.findtext('launchable') == 'org.orrowen.Orrowen.desktop', 'metainfo launches the desktop entry')
        releases = [e.get('version') for e in comp.iter('release')]
        check(releases[:1] == [version], 'metainfo\'s newest release is %s, not %s' % (version, releases[:1]))

    # Icons: the SVG and each PNG size, of that size.
    hicolor = os.path.join(usr, 'share/icons/hicolor')
    check(os.path.isfile(os.path.join(hicolor, 'scalable/apps/orrowen.svg')), 'the scalable icon is installed')
    for s in (16, 22, 24, 32, 48, 64, 128, 256):
        p = os.path.join(hicolor, '%dx%d/apps/orrowen.png' % (s, s))
        check(os.path.isfile(p) and png_size(p) == (s, s), 'a %dx%d PNG icon is installed' % (s, s))

    # The installed game, started from somewhere else, tells its version and draws a frame.
    elsewhere = os.path.join(tmp, 'elsewhere')
    os.mkdir(elsewhere)
    r = run([game, '--version'], cwd=elsewhere)
    check(r.returncode == 0 and r.stdout.strip() == 'orrowen ' + version, '--version: ' + r.stdout + r.stderr)
    data = os.path.join(tmp, 'data')
    shot = os.path.join(tmp, 'x.png')
    env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy', ORROWEN_DATA_DIR=data)
    r = run([game, '--screenshot', shot, '3'], cwd=elsewhere, env=env)
    check(r.returncode == 0, 'the installed game exits with 0, not %d: %s' % (r.returncode, r.stderr))
    check(os.path.isfile(shot) and png_size(shot) is not None, 'the installed game wrote its frame as a PNG')
    check(os.path.isdir(data) and os.listdir(data), 'the saves go to ORROWEN_DATA_DIR')

    # A binary without its assets says so and where it looked, and does not crash.
    lone = os.path.join(tmp, 'lone')
    os.mkdir(lone)
    shutil.copy(game, lone)
    r = run([os.path.join(lone, 'orrowen'), '--screenshot', shot + '.2', '1'], cwd=elsewhere, env=env)
    check(r.returncode == 1, 'a game without assets exits with 1, not %d' % r.returncode)
    check('not found' in r.stderr and lone in r.stderr, 'a game without assets says where it looked: ' + r.stderr)

if failures:
    sys.exit('%d check(s) failed' % len(failures))
print('installed tree and installed game are fine')
