// The page in headless Chromium, served by a plain static server: it waits for a click, shows
// the show with its sound reaching the output, pauses and resumes (by key and by a hidden tab),
// skips by order, and opened from a file says in one line how to serve it. Screenshots of several
// moments go to build/web/test-shots/ to be looked at.
import assert from 'node:assert/strict';
import {mkdirSync, readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launch, serve} from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = path.join(root, 'build/web/site');
const shots = path.join(root, 'build/web/test-shots');

let site, chromium, page;

// Before any script of the page: every node the page connects to its destination is also fed to
// an analyser, so the test hears what reaches the output.
function tapTheOutput() {
  const connect = AudioNode.prototype.connect;
  window.__taps = [];
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      window.__taps.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };
  window.__loudest = () => {
    let loudest = 0;
    const samples = new Float32Array(2048);
    for (const tap of window.__taps) {
      tap.getFloatTimeDomainData(samples);
      for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
    }
    return loudest;
  };
}

const state = () => page.evaluate(() => window.bramblix.state);
const title = () => page.evaluate(() => document.title);
const played = () => page.evaluate(() => window.bramblix.audio.played);
const order = async () => Number((/(\d+):\d\d$/.exec(await title()) || [0, -1])[1]);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shot = (name) => page.screenshot({path: path.join(shots, name + '.png')});

// The share of the canvas's pixels that are not black.
function litShare() {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 30) ++lit;
    return lit / (data.length / 4);
  });
}

before(async () => {
  mkdirSync(shots, {recursive: true});
  site = await serve(siteDir);
  chromium = await launch();
  page = await chromium.browser.newPage();
  await page.evaluateOnNewDocument(tapTheOutput);
  await page.goto(site.url);
  await page.waitForFunction(() => window.bramblix.state === 'ready', {timeout: 60000});
});

after(async () => {
  await chromium?.close();
  site?.stop();
});

test('the first frame asks for a click, and the click starts the show with its sound', async () => {
  assert.equal(await page.$eval('#start', (e) => e.textContent), 'click to start');
  await shot('0-click-to-start');
  await page.mouse.click(480, 360);
  await page.waitForFunction(() => window.bramblix.times.firstFrame !== undefined);
  const times = await page.evaluate(() => window.bramblix.times);
  console.log(`click to first frame: ${(times.firstFrame - times.click).toFixed(0)} ms`);
  await page.waitForFunction(() => window.__loudest() > 0.01, {timeout: 20000});
  await sleep(1500);
  assert.match(await title(), /^bramblix — astrell\.exe( — .+)? — \d+:\d\d$/);
  assert.ok(await litShare() > 0.01, 'the stars and the nebula are on the canvas');
  await shot('1-astrell');
});

test('Space pauses the song and the programs, and resumes them', async () => {
  await page.keyboard.press('Space');
  assert.equal(await state(), 'paused');
  await sleep(400);  // the output stops and the title shows the last tick heard
  const [titleThen, playedThen] = [await title(), await played()];
  await sleep(800);
  assert.equal(await title(), titleThen);
  assert.equal(await played(), playedThen);
  await page.keyboard.press('Space');
  assert.equal(await state(), 'running');
  await page.waitForFunction((then) => window.bramblix.audio.played > then, {}, playedThen);
});

test('a hidden tab pauses the show and showing it again resumes', async () => {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  assert.equal(await state(), 'paused');
  await setHidden(false);
  assert.equal(await state(), 'running');
});

test('Right skips on by order, to the pictures and the torus', async () => {
  const from = await order();
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction((o) => {
    const m = /(\d+):\d\d$/.exec(document.title);
    return m && Number(m[1]) > o;
  }, {timeout: 10000}, from);
  for (let i = 0; i < 12 && !(await title()).includes('orbika.exe'); ++i) {
    await page.keyboard.press('ArrowRight');
    await sleep(700);
  }
  await page.waitForFunction(() => document.title.includes('orbika.exe'), {timeout: 30000});
  await sleep(1500);
  assert.ok(await litShare() > 0.05, 'the torus is on the canvas');
  await shot('2-orbika');
});

// Drops `bytes` onto the page as a file named `name`, as a visitor's drag and drop would.
function drop(name, bytes, type) {
  return page.evaluate((n, b, t) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(b)], n, {type: t}));
    window.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, cancelable: true}));
  }, name, [...bytes], type);
}

test('a file that is no image gets one line saying why', async () => {
  await drop('notes.txt', Buffer.from('these are not pixels'), 'text/plain');
  await page.waitForFunction(() => window.bramblix.notes.some((n) => n.startsWith('notes.txt: not shown')));
  const line = await page.evaluate(() => window.bramblix.notes.find((n) => n.startsWith('notes.txt')));
  assert.match(line, /is not a PNG, JPEG, BMP or GIF image/);
});

test('a dropped picture is converted, the show restarts, and it is shown', async () => {
  const png = await page.evaluate(async () => {
    const c = document.createElement('canvas');
    c.width = 160;
    c.height = 120;
    const g = c.getContext('2d');
    g.fillStyle = '#e000e0';
    g.fillRect(0, 0, 160, 120);
    const blob = await new Promise((resolve) => c.toBlob(resolve, 'image/png'));
    return [...new Uint8Array(await blob.arrayBuffer())];
  });
  await drop('presents.png', png, 'image/png');
  await page.waitForFunction(() => window.bramblix.dropped === 1 && window.bramblix.state === 'running',
                             {timeout: 20000});
  // The show begins again with ASTRELL; the sequencer shows presents.bmp after it.
  for (let i = 0; i < 6 && !(await title()).includes('rundale.exe'); ++i) {
    await page.keyboard.press('ArrowRight');
    await sleep(700);
  }
  await page.waitForFunction(() => document.title.includes('rundale.exe'), {timeout: 20000});
  await sleep(1000);
  const centre = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return [...c.getContext('2d').getImageData(c.width / 2, c.height / 2, 1, 1).data];
  });
  assert.ok(centre[0] > 150 && centre[1] < 80 && centre[2] > 150, `centre is ${centre}`);
  await shot('3-dropped-picture');
});

test('a damaged song is refused by name or played, and the page goes on', async () => {
  const dir = path.join(root, 'tests/bramblix/damaged-songs');
  const name = readdirSync(dir).filter((n) => n.startsWith('from-start-')).sort()[0];
  await drop(name, readFileSync(path.join(dir, name)), 'audio/x-mod');
  await page.waitForFunction((n) => window.bramblix.notes.some((line) =>
    line.startsWith(n + ': not played') || line.startsWith(n + ': in the show')), {timeout: 30000}, name);
  const line = await page.evaluate((n) => window.bramblix.notes.find((l) => l.startsWith(n + ': ') &&
                                                                   !l.includes('rehearsing')), name);
  console.log(line);
  await page.waitForFunction(() => window.bramblix.state === 'running');
  const before = await played();
  await page.waitForFunction((then) => window.bramblix.audio.played > then, {timeout: 10000}, before);
});

test('opened from a file, the page says how to serve it', async () => {
  const local = await chromium.browser.newPage();
  await local.goto('file://' + path.join(siteDir, 'index.html'));
  await local.waitForFunction(() => window.bramblix.state === 'file');
  assert.match(await local.$eval('#start', (e) => e.textContent), /python3 -m http\.server/);
  await local.close();
});
