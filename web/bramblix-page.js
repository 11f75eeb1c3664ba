// The page: the show's module on a canvas, its song through an AudioWorklet, the window's keys,
// and the visitor's own pictures and songs dropped onto it.
'use strict';

const kShowFiles = ['presents.bmp', 'munch.bmp', 'end.bmp', 'caldur.bmp', 'ASTRELLC.MOD'];
const kSongKeys = {volumeUp: 0, volumeDown: 1, toggleMute: 2, nextOrder: 3, previousOrder: 4};
const kCheckSeconds = 10;
const kPictures = ['presents.bmp', 'munch.bmp', 'end.bmp', 'caldur.bmp'];
const kDefaultRate = 22050;  // the loader's default mixing rate (/f:22050)

const canvas = document.getElementById('screen');
const overlay = document.getElementById('overlay');
const startLine = document.getElementById('start');
const noteLine = document.getElementById('note');
const source = document.createElement('canvas');  // the 320 x 200 picture itself
source.width = 320;
source.height = 200;
const sourceContext = source.getContext('2d');
const picture = sourceContext.createImageData(320, 200);

// What tests and measurements read.
window.bramblix = {times: {}, state: 'loading', audio: null, notes: []};

function note(text, seconds = 2) {
  noteLine.textContent = text;
  window.bramblix.notes.push(text);
  clearTimeout(note.timer);
  note.timer = setTimeout(() => { noteLine.textContent = ''; }, seconds * 1000);
}

// ---- The picture: whole-number scaling with sharp pixels, then smoothly to the 4:3 box ----

function layout() {
  const width = Math.min(innerWidth, innerHeight * 4 / 3);
  const height = width * 3 / 4;
  const ratio = devicePixelRatio || 1;
  const kx = Math.max(1, Math.floor(width * ratio / 320));
  const ky = Math.max(1, Math.floor(height * ratio / 200));
  if (canvas.width !== 320 * kx || canvas.height !== 200 * ky) {
    canvas.width = 320 * kx;
    canvas.height = 200 * ky;
  }
  for (const c of [canvas, overlay]) {
    c.style.width = width + 'px';
    c.style.height = height + 'px';
    c.style.left = (innerWidth - width) / 2 + 'px';
    c.style.top = (innerHeight - height) / 2 + 'px';
  }
  overlay.width = Math.round(width * ratio);
  overlay.height = Math.round(height * ratio);
}
addEventListener('resize', layout);
layout();

function drawScreen(module) {
  const heap = module.HEAPU8;
  const screen = module._bramblix_screen();
  const dac = module._bramblix_palette();
  const rgba = picture.data;
  const colours = new Uint32Array(256);
  for (let i = 0; i < 256; ++i) {
    const widen = (v) => ((v & 63) << 2) | ((v & 63) >> 4);
    const r = widen(heap[dac + 3 * i]), g = widen(heap[dac + 3 * i + 1]);
    const b = widen(heap[dac + 3 * i + 2]);
    colours[i] = (255 << 24) | (b << 16) | (g << 8) | r;
  }
  const out = new Uint32Array(rgba.buffer);
  for (let i = 0; i < 64000; ++i) out[i] = colours[heap[screen + i]];
  sourceContext.putImageData(picture, 0, 0);
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(source, 0, 0, canvas.width, canvas.height);
}

// ---- The song's output: an AudioWorklet fed the blocks the module mixes ----

class PageAudio {
  constructor(context, node) {
    this.context = context;
    this.node = node;
    this.rate = context.sampleRate;
    this.channels = 2;
    this.queued = 0;
    this.played = 0;
    this.reportedAt = 0;
    node.port.onmessage = (event) => {
      this.played = event.data.played;
      this.reportedAt = event.data.at;
    };
  }
  static async create(rate) {
    // One context for the page (a restart keeps it): made at the visitor's first click or key.
    if (!PageAudio.context) {
      PageAudio.context = new AudioContext({sampleRate: rate, latencyHint: 'interactive'});
      await PageAudio.context.audioWorklet.addModule('audio-worklet.js');
    }
    const context = PageAudio.context;
    if (context.state === 'suspended') await context.resume();
    const node = new AudioWorkletNode(context, 'bramblix-output', {
      numberOfInputs: 0, outputChannelCount: [2], processorOptions: {channels: 2}});
    node.connect(context.destination);
    return new PageAudio(context, node);
  }
  // The interface web_audio_output.cpp calls.
  open(rate, channels) {
    if (rate !== this.rate) return 0;  // the context runs at the show's rate or not at all
    this.channels = channels;
    this.node.port.postMessage('flush');
    return 1024;
  }
  queue(samples) {
    this.queued += samples.length / this.channels;  // before the transfer empties the array
    this.node.port.postMessage(samples, [samples.buffer]);
  }
  taken() {
    const since = Math.max(0, this.context.currentTime - this.reportedAt);
    return Math.min(this.queued, this.played + Math.floor(since * this.rate));
  }
  heard() {
    const latency = (this.context.outputLatency || this.context.baseLatency || 0) * this.rate;
    return Math.max(0, Math.floor(this.taken() - latency));
  }
  flush() {
    this.node.port.postMessage('flush');
    this.queued = this.taken();
    return this.queued;
  }
  close() { this.node.disconnect(); }
}

// ---- The checks in a Worker, with a time limit: a song's rehearsal, a picture's conversion ----

function inWorker(message, timedOut, crashed) {
  return new Promise((resolve) => {
    const worker = new Worker('check-worker.js');
    const limit = setTimeout(() => {
      worker.terminate();
      resolve({why: timedOut});
    }, kCheckSeconds * 1000);
    worker.onmessage = (event) => {
      clearTimeout(limit);
      worker.terminate();
      resolve(event.data);
    };
    worker.onerror = () => {
      clearTimeout(limit);
      worker.terminate();
      resolve({why: crashed});
    };
    worker.postMessage(message);
  });
}

async function rehearse(file, rate) {
  const result = await inWorker({task: 'rehearse', file, rate, stereo: 1},
                                `it did not finish playing in ${kCheckSeconds} seconds`,
                                'the module library crashed on it');
  return result.why;
}

function convert(file) {
  return inWorker({task: 'convert', file}, `took longer than ${kCheckSeconds} seconds to decode`,
                  'made the decoder fail; the file is damaged');
}

// ---- The show ----

const show = {files: {}, verdicts: new Map(), module: null, running: false, pausedByUs: false};

async function loadFiles() {
  await Promise.all(kShowFiles.map(async (name) => {
    const response = await fetch('show/' + name);
    if (!response.ok) throw new Error(`cannot load show/${name} (${response.status})`);
    show.files[name] = new Uint8Array(await response.arrayBuffer());
  }));
}

async function start() {
  if (window.bramblix.times.click === undefined) window.bramblix.times.click = performance.now();
  startLine.textContent = '';
  const audio = await PageAudio.create(kDefaultRate).catch(() => null);
  window.bramblix.audio = audio;
  show.ended = new Promise((resolve) => { show.endedNow = resolve; });
  const module = await createBramblix({
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    bramblixAudio: audio,
    bramblixRehearse: (file) => show.verdicts.get(file.length + ':' + checksum(file)) ?? '',
    bramblixOver: (status) => {
      show.running = false;
      window.bramblix.state = 'over';
      window.bramblix.status = status;
      if (!show.restarting) note('the show is over', 3600);
      show.endedNow();
    },
  });
  show.module = module;
  const fs = module.FS;
  for (const [name, bytes] of Object.entries(show.files)) fs.writeFile(name, bytes);
  for (const name of module.UTF8ToString(module._bramblix_programs()).split('\n')) {
    if (name) fs.writeFile(name, '');
  }
  show.running = true;
  window.bramblix.state = 'running';
  module.callMain([]);
  requestAnimationFrame(frame);
  if (!show.titles) {
    show.titles = setInterval(() => {
      if (show.running) document.title = show.module.UTF8ToString(show.module._bramblix_title());
    }, 250);
  }
}

// F1: the sync overlay, the native window's panel drawn by the module over the picture.
function drawOverlay(module) {
  if (overlay.hidden) return;
  const {width, height} = overlay;
  const at = module._bramblix_overlay(width, height);
  const image = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, at, width * height * 4).slice(),
                              width, height);
  overlay.getContext('2d').putImageData(image, 0, 0);
}

// F12: the 4:3 picture as the native screenshot has it, 1600 x 1200, downloaded as a PNG.
let screenshots = 0;
function screenshot() {
  const shot = document.createElement('canvas');
  shot.width = 1600;
  shot.height = 1200;
  const context = shot.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(source, 0, 0, 1600, 1200);
  shot.toBlob((blob) => {
    const link = document.createElement('a');
    link.download = `bramblix-${String(++screenshots).padStart(4, '0')}.png`;
    link.href = URL.createObjectURL(blob);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    note('screenshot ' + link.download);
  }, 'image/png');
}

function frame() {
  if (!show.running) return;
  drawScreen(show.module);
  drawOverlay(show.module);
  if (window.bramblix.times.firstFrame === undefined) {
    window.bramblix.times.firstFrame = performance.now();
  }
  requestAnimationFrame(frame);
}

function checksum(bytes) {
  let sum = 0;
  for (let i = 0; i < bytes.length; ++i) sum = (sum * 31 + bytes[i]) >>> 0;
  return sum;
}

// ---- The visitor's own files: a picture or a song dropped onto the page ----

function isSong(bytes, name) {
  const tag = new TextDecoder('latin1').decode(bytes.subarray(1080, 1084));
  return /\.mod$/i.test(name) || ['M.K.', 'M!K!', 'FLT4', '4CHN', '6CHN', '8CHN'].includes(tag);
}

// Which of the show's pictures a dropped image replaces: the one it is named after, otherwise the
// first the show shows.
function pictureFor(name) {
  const base = name.toLowerCase().replace(/\.[^.]*$/, '') + '.bmp';
  return kPictures.includes(base) ? base : kPictures[0];
}

async function useFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let used;
  if (isSong(bytes, file.name)) {
    note(`${file.name}: rehearsing the song…`, kCheckSeconds + 1);
    const why = await rehearse(bytes, kDefaultRate);
    if (why) return note(`${file.name}: not played: ${why}`, 8);
    show.files['ASTRELLC.MOD'] = bytes;
    show.verdicts.set(bytes.length + ':' + checksum(bytes), '');
    used = 'as the song';
  } else {
    const result = await convert(bytes);
    if (result.why) return note(`${file.name}: not shown: it ${result.why}`, 8);
    const target = pictureFor(file.name);
    show.files[target] = result.bmp;
    used = 'as ' + target;
  }
  window.bramblix.dropped = (window.bramblix.dropped || 0) + 1;
  if (show.running) await restart();
  note(`${file.name}: in the show ${used}`, 4);
}

async function restart() {
  show.restarting = true;
  show.module._bramblix_switch_off();
  await show.ended;
  show.restarting = false;
  await start();
}

addEventListener('dragover', (event) => event.preventDefault());
addEventListener('drop', (event) => {
  event.preventDefault();
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (file) useFile(file);
});

// ---- Keys, taps and swipes ----

function setPaused(on) {
  if (!show.running) return;
  show.module._bramblix_pause(on ? 1 : 0);
  const context = window.bramblix.audio && window.bramblix.audio.context;
  if (context) (on ? context.suspend() : context.resume());
  window.bramblix.state = on ? 'paused' : 'running';
  note(on ? 'paused' : 'playing');
}
function togglePause() {
  if (show.running) setPaused(!show.module._bramblix_paused());
}
function songKey(action) {
  if (!show.running) return;
  const text = show.module.UTF8ToString(show.module._bramblix_song_key(action));
  if (text) note(text);
}
function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => {});
}

let startRequested = false;
function requestStart() {
  if (startRequested || window.bramblix.state !== 'ready') return;
  startRequested = true;
  start().catch((error) => {
    startLine.textContent = 'The show cannot start: ' + error.message;
  });
}

addEventListener('keydown', (event) => {
  if (window.bramblix.state === 'ready') {
    requestStart();
    return;
  }
  const key = event.key;
  const actions = {
    ' ': togglePause, p: togglePause, P: togglePause,
    ArrowRight: () => songKey(kSongKeys.nextOrder), ArrowLeft: () => songKey(kSongKeys.previousOrder),
    '+': () => songKey(kSongKeys.volumeUp), '=': () => songKey(kSongKeys.volumeUp),
    '-': () => songKey(kSongKeys.volumeDown), m: () => songKey(kSongKeys.toggleMute),
    M: () => songKey(kSongKeys.toggleMute), F11: toggleFullScreen,
    F1: () => { overlay.hidden = !overlay.hidden; }, F12: screenshot,
  };
  if (actions[key]) {
    event.preventDefault();
    actions[key]();
  }
});
document.getElementById('full').addEventListener('click', (event) => {
  event.stopPropagation();
  toggleFullScreen();
});
addEventListener('dblclick', toggleFullScreen);

let touchStart = null;
addEventListener('pointerdown', (event) => {
  if (window.bramblix.state === 'ready') {
    requestStart();
    return;
  }
  touchStart = {x: event.clientX, y: event.clientY, pointer: event.pointerType};
});
addEventListener('pointerup', (event) => {
  if (!touchStart || touchStart.pointer === 'mouse') return;
  const dx = event.clientX - touchStart.x;
  touchStart = null;
  if (Math.abs(dx) > 50) songKey(dx < 0 ? kSongKeys.nextOrder : kSongKeys.previousOrder);
  else togglePause();
});

// A hidden tab pauses the show; showing it again resumes what the tab paused.
document.addEventListener('visibilitychange', () => {
  if (!show.running) return;
  if (document.hidden && !show.module._bramblix_paused()) {
    show.pausedByUs = true;
    setPaused(true);
  } else if (!document.hidden && show.pausedByUs) {
    show.pausedByUs = false;
    setPaused(false);
  }
});

// ---- Opening ----

async function open() {
  if (location.protocol === 'file:') {
    startLine.textContent =
        'Serve this folder over HTTP to watch: python3 -m http.server in it, then open http://127.0.0.1:8000/';
    window.bramblix.state = 'file';
    return;
  }
  const script = document.createElement('script');
  script.src = 'bramblix.js';
  const loaded = new Promise((resolve, reject) => {
    script.onload = resolve;
    script.onerror = () => reject(new Error('cannot load bramblix.js'));
  });
  document.head.appendChild(script);
  await Promise.all([loaded, loadFiles()]);
  const song = show.files['ASTRELLC.MOD'];
  show.verdicts.set(song.length + ':' + checksum(song), await rehearse(song, kDefaultRate));
  sourceContext.fillStyle = '#000';
  sourceContext.fillRect(0, 0, 320, 200);
  canvas.getContext('2d').drawImage(source, 0, 0, canvas.width, canvas.height);
  startLine.textContent = 'click to start';
  window.bramblix.state = 'ready';
}

open().catch((error) => {
  startLine.textContent = 'The show cannot load: ' + error.message;
  window.bramblix.state = 'failed';
});
