#!/usr/bin/env python3
"""Builds the Debian package with `cpack -G DEB` into a temporary folder and checks what apt will
see: its name and version, the runtime packages it depends on (Debian 12's names, the Chinese font
among them) and its contents under /usr (the game, its assets, the desktop files; not the headless
player or the tests).

usage: debian_package.py BUILD_DIR VERSION"""
import glob, os, re, subprocess, sys, tempfile

build, version = sys.argv[1:3]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print('FAIL:', what)


def run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=600, **kw)
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        sys.exit('%s failed' % ' '.join(cmd))
    return r.stdout


with tempfile.TemporaryDirectory() as tmp:
    run(['cpack', '-G', 'DEB', '--config', os.path.join(build, 'CPackConfig.cmake'), '-B', tmp])
    debs = glob.glob(os.path.join(tmp, 'orrowen_*.deb'))
    check(len(debs) == 1, 'one orrowen_*.deb is written, not %s' % debs)
    if debs:
        deb = debs[0]
        arch = run(['dpkg', '--print-architecture']).strip()
        check(os.path.basename(deb) == 'orrowen_%s_%s.deb' % (version, arch), 'the file is named the Debian way')
        field = lambda f: run(['dpkg-deb', '-f', deb, f]).strip()
        check(field('Package') == 'orrowen', 'the package is orrowen')
        check(field('Version') == version, 'the package version is ' + version)
        depends = {re.sub(r'\s*\(.*\)', '', d).strip() for d in field('Depends').split(',')}
        for p in ('libsdl2-2.0-0', 'libsdl2-ttf-2.0-0', 'libsdl2-mixer-2.0-0', 'libsdl2-image-2.0-0',
                  'libsqlite3-0', 'libfontconfig1', 'libexpat1', 'libx11-6', 'libxext6', 'libvorbisfile3', 'libzstd1',
                  'fonts-noto-cjk'):
            check(p in depends, 'the package depends on ' + p)

        files = {l.split()[-1].lstrip('.') for l in run(['dpkg-deb', '-c', deb]).splitlines()}
        for f in ('/usr/bin/orrowen', '/usr/share/orrowen/assets/story/a01.tsv',
                  '/usr/share/applications/org.orrowen.Orrowen.desktop',
                  '/usr/share/metainfo/org.orrowen.Orrowen.metainfo.xml',
                  '/usr/share/icons/hicolor/scalable/apps/orrowen.svg',
                  '/usr/share/icons/hicolor/48x48/apps/orrowen.png'):
            check(f in files, 'the package holds ' + f)
        check(not [f for f in files if not f.startswith('/usr')], 'everything is under /usr')
        check([f for f in files if f.startswith('/usr/bin/') and not f.endswith('/')] == ['/usr/bin/orrowen'],
              'the package\'s only program is orrowen')

if failures:
    sys.exit('%d check(s) failed' % len(failures))
print('the Debian package is fine')
