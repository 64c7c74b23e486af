// The browser build played as a player meets it: Debian's Chromium, headless, driven by
// puppeteer-core, the site served from 127.0.0.1 with the headers wasm threads need.
//
//   node tests/web/play_in_browser.js SITE_DIR SHOTS_DIR
//
// From the logo through creation (a Chinese name typed into the page's text box) to the first
// question; answers it, saves into slot 1 (the tip "保存成功！" must come, which the game shows only
// once the browser has committed the save), reloads the page and loads the slot from the title:
// the line shown must be the saved one. Then the browser is closed and started again on the same
// profile, at 1920 × 1080, and the slot loads once more. Screenshots of both sizes go to
// SHOTS_DIR. Every wait is for an event of the game's trace (the page's ?trace), with a bound.
// Prints the times from the page's load to the logo and to the title.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, shots] = process.argv.slice(2);
if (!site || !shots) {
  console.error('usage: play_in_browser.js SITE_DIR SHOTS_DIR');
  process.exit(2);
}
fs.mkdirSync(shots, { recursive: true });
const root = path.resolve(__dirname, '..', '..');
const NAME = '林小月';  // typed; all three in the game's own texts, so in the page's font

const began = Date.now();
function step(what) {
  console.error('[' + ((Date.now() - began) / 1000).toFixed(1) + ' s] ' + what);
}

function fail(why) {
  throw new Error(why);
}

// The static server, on a free port; resolves with its address once it listens.
function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [path.join(root, 'tools/web/serve.py'), site, '--port', '0'],
                    { stdio: ['ignore', 'pipe', 'inherit'] });
    p.stdout.on('data', (d) => {
      const m = /serving (http:\S+)/.exec(String(d));
      if (m) resolve({ url: m[1], stop: () => p.kill() });
    });
    p.on('exit', (code) => reject(new Error('the server ended: ' + code)));
  });
}

async function launch(profile) {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args });
}

// A page of the game with its trace gathered; `until` waits for a trace event.
async function open(browser, url, width, height, prepare) {
  const page = await browser.newPage();
  if (prepare) await prepare(page);
  await page.setViewport({ width, height });
  const events = [];
  const waiters = [];
  const problems = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"t":')) {
      const e = JSON.parse(text);
      e.at = Date.now();
      events.push(e);
      for (const w of waiters.slice()) w();
    } else if (/Aborted|error/i.test(text) && !/GL Driver|GPU stall/.test(text)) {
      problems.push(text);
    }
  });
  page.on('pageerror', (e) => problems.push(String(e)));
  const game = {
    page, events, problems,
    until(what, test, seconds = 30) {
      if (seconds >= 5) step('waiting for ' + what);
      return new Promise((resolve, reject) => {
        let from = 0;
        const look = () => {
          for (; from < events.length; ++from)
            if (test(events[from])) {
              const e = events[from++];
              waiters.splice(waiters.indexOf(look), 1);
              clearTimeout(timer);
              return resolve(e);
            }
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(look), 1);
          reject(new Error('no ' + what + ' within ' + seconds + ' s; problems: ' + problems.join(' | ')));
        }, seconds * 1000);
        waiters.push(look);
        look();
      });
    },
    // Everything from now on: a later `until` looks only at new events.
    mark() { const n = events.length; return (test) => (e) => events.indexOf(e) >= n && test(e); },
    // Events that came after `first`.
    since(first, test) { const n = events.indexOf(first); return (e) => events.indexOf(e) > n && test(e); },
    async where(name) {
      return page.evaluate((n) => JSON.parse(Module.ccall('orrowen_where', 'string', ['string'], [n])), name);
    },
    // A click where the named object is, in page pixels.
    async click(name) {
      const w = await game.where(name);
      if (!w.shown) fail(name + ' is not shown');
      const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height };
      });
      // The stage keeps its proportions, centred, with bars beside or above and below.
      const k = Math.min(box.w / 1150, box.h / 900);
      const ox = Math.round((box.w - 1150 * k) / 2), oy = Math.round((box.h - 900 * k) / 2);
      await page.mouse.click(box.x + ox + w.x * k, box.y + oy + w.y * k);
    },
    // A screenshot once the frame holds still (the trace tells when nothing moves).
    async shot(file, after) {
      await game.until('a still frame', game.since(after, (e) => e.ev === 'idle'));
      await page.screenshot({ path: path.join(shots, file) });
    },
    // Clicks the object until the event comes (what slides in takes clicks once it is there).
    async clickUntil(name, what, test, tries = 40) {
      for (let k = 0; k < tries; ++k) {
        const w = await game.where(name);
        if (w.shown && w.takes) await game.click(name);
        const e = await game.until(what, test, 0.5).catch(() => null);
        if (e) return e;
      }
      return game.until(what, test, 1);
    },
  };
  const loaded = Date.now();
  await page.goto(url + '?trace', { waitUntil: 'load' });
  game.loaded = loaded;
  return game;
}

// The logo, the opening skipped as soon as its button shows, the title. Returns the times from
// the page's load to the logo's first frame, and from the skip click to the title's first frame.
async function logoToTitle(game) {
  const first = await game.until('the first frame', (e) => e.ev === 'frame', 60);
  const entered = await game.until('the logo', (e) => e.ev === 'screen' && e.label === 'LOGO', 60);
  const logo = await game.until('the logo drawn', game.since(entered, (e) => e.ev === 'frame'));
  await game.until('the opening', (e) => e.ev === 'bgm' && e.label === 'OP曲', 30);
  const skipAt = Date.now();
  await game.click('tiao_btn');
  const titled = await game.until('the title', (e) => e.ev === 'screen' && e.label === '游戏登录');
  const title = await game.until('the title drawn', game.since(titled, (e) => e.ev === 'frame'));
  return { first: first.at - game.loaded, logo: logo.at - game.loaded, title: title.at - skipAt };
}

async function loadSlotFromTitle(game, slot) {
  const after = game.mark();
  await game.clickUntil('jzjd_btn', 'the load panel', after((e) => e.ev === 'panel_open'));
  await game.clickUntil('jzjd_mc.cd0' + slot + '_mc', 'the question', after((e) => e.ev === 'confirm'));
  await game.clickUntil('qrk_mc.qr_btn', 'the answer', after((e) => e.ev === 'confirm' && e.answer === 'confirm'));
  const load = await game.until('the load', after((e) => e.ev === 'load'));
  if (!load.ok) fail('the slot did not load: ' + JSON.stringify(load));
  return game.until('the saved line', after((e) => e.ev === 'line'));
}

async function main() {
  const server = await serve();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orrowen-web-profile-'));
  let browser = await launch(profile);
  try {
    // ---- a new game, at the stage's own size
    let game = await open(browser, server.url, 1150, 900);
    const times = await logoToTitle(game);
    let after = game.mark();
    await game.clickUntil('start_btn', 'creation', after((e) => e.ev === 'screen' && e.label === '角色选择'));
    await game.clickUntil('gz_mc', 'the choice of sex', after((e) => e.ev === 'sex' && e.sex === '♀'));
    await game.click('sr_txt');
    await game.page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing');
    for (const ch of NAME) await game.page.keyboard.sendCharacter(ch);
    await game.page.screenshot({ path: path.join(shots, 'creation-1150x900.png') });
    after = game.mark();
    await game.clickUntil('qr_btn', 'the name question', after((e) => e.ev === 'confirm'));
    await game.clickUntil('qrk_mc.qr_btn', 'the answer', after((e) => e.ev === 'confirm' && e.answer === 'confirm'));
    const named = await game.until('the name', (e) => e.ev === 'name');
    if (named.jsm !== NAME) fail('the name typed is ' + JSON.stringify(named));
    await game.until('play', (e) => e.ev === 'screen' && e.label === '第一章');

    // ---- on to the first question: the space bar, released whenever the story takes it
    const lines = [];
    let choice = null;
    for (let k = 0; k < 400 && !choice; ++k) {
      await game.page.keyboard.press('Space');
      choice = game.events.find((e) => e.ev === 'choice') || null;
      if (!choice) await game.until('the next line', (e) => e.ev === 'line' && !lines.includes(e), 1.5)
        .then((e) => lines.push(e)).catch(() => {});
    }
    if (!choice) fail('no question came');
    const named_lines = game.events.filter((e) => e.ev === 'line' && e.text.includes(NAME));
    after = game.mark();
    const option = (await game.where('xx01_mc')).shown ? 'xx01_mc' : 'ddxx01_mc';
    // The options take a click once the question is typed out.
    const answer = await game.clickUntil(option, 'the answer', after((e) => e.ev === 'answer'));
    const current = await game.until('the line after the answer', after((e) => e.ev === 'line'));

    // ---- the wheel reads back, and turned down past the end goes back to the story
    after = game.mark();
    await game.page.mouse.move(575, 300);
    await game.page.mouse.wheel({ deltaY: -120 });
    const backlog = await game.until('the backlog', after((e) => e.ev === 'backlog' && e.open === true));
    if (!backlog.entries.some((x) => x.answer)) fail('the backlog lacks the answer: ' + JSON.stringify(backlog));
    await game.page.screenshot({ path: path.join(shots, 'backlog-1150x900.png') });
    for (let k = 0; k < 60 && !game.events.some(after((e) => e.ev === 'backlog' && e.open === false)); ++k) {
      await game.page.mouse.wheel({ deltaY: 120 });
      await game.until('the backlog closed', after((e) => e.ev === 'backlog' && e.open === false), 0.3).catch(() => {});
    }
    await game.until('the backlog closed', after((e) => e.ev === 'backlog' && e.open === false));

    // ---- save into slot 1
    after = game.mark();
    await game.clickUntil('dhk_mc.save_btn', 'the save panel', after((e) => e.ev === 'panel_open'));
    await game.clickUntil('cd_mc.cd01_mc', 'the save question', after((e) => e.ev === 'confirm'));
    await game.clickUntil('qrk_mc.qr_btn', 'the answer', after((e) => e.ev === 'confirm' && e.answer === 'confirm'));
    const saved = await game.until('the save', after((e) => e.ev === 'save'));
    if (!saved.ok) fail('the save failed: ' + JSON.stringify(saved));
    const tip = await game.until('the tip "保存成功！"', after((e) => e.ev === 'tip' && e.text === '保存成功！'));
    await game.shot('saved-1150x900.png', tip);

    // ---- the page again: the slot is there
    await game.page.close();
    game = await open(browser, server.url, 1150, 900);
    await logoToTitle(game);
    let line = await loadSlotFromTitle(game, 1);
    if (line.zs !== current.zs || line.i !== current.i || line.text !== current.text)
      fail('after a reload the slot shows ' + JSON.stringify(line) + ', saved at ' + JSON.stringify(current));
    await game.shot('loaded-1150x900.png', line);

    // ---- the browser again, larger: the slot still there
    await browser.close();
    browser = await launch(profile);
    game = await open(browser, server.url, 1920, 1080);
    await logoToTitle(game);
    await game.page.screenshot({ path: path.join(shots, 'title-1920x1080.png') });
    line = await loadSlotFromTitle(game, 1);
    if (line.i !== current.i || line.text !== current.text)
      fail('after a browser restart the slot shows ' + JSON.stringify(line));
    await game.shot('loaded-1920x1080.png', line);
    // A window-size change while playing: the canvas follows.
    await game.page.setViewport({ width: 1280, height: 720 });
    await game.page.waitForFunction(() => document.getElementById('canvas').width === 1280, { timeout: 10000 });
    await game.page.screenshot({ path: path.join(shots, 'resized-1280x720.png') });
    if (game.problems.length) fail('the page reported: ' + game.problems.join(' | '));
    await game.page.close();

    // ---- a browser that refuses the page its storage: told on the title, saves in memory only
    game = await open(browser, server.url, 1150, 900, (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('denied', 'SecurityError'); } });
    }));
    await logoToTitle(game);
    const told = await game.until('the memory-only notice', (e) => e.ev === 'tip' && /内存/.test(e.text));
    await game.shot('storage-refused-1150x900.png', told);

    console.log(JSON.stringify({ ok: true, name: NAME, question: choice.codes, answer: answer.code,
                                 line: current.text, namedLines: named_lines.length, refused: told.text,
                                 pageToFirstFrameMs: times.first, pageToLogoMs: times.logo,
                                 skipToTitleMs: times.title }));
  } catch (e) {
    for (const p of await browser.pages().catch(() => []))
      await p.screenshot({ path: path.join(shots, 'failed.png') }).catch(() => {});
    throw e;
  } finally {
    await browser.close().catch(() => {});
    server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('FAIL: ' + e.message);
  process.exit(1);
});
