// The song's rehearsal away from the page: a song that crashes or hangs the module library ends
// this Worker (the page stops it after its time limit), never the show.
let ready = null;
self.onmessage = async (event) => {
  const {file, rate, stereo} = event.data;
  try {
    if (!ready) {
      importScripts('bramblix.js');
      ready = createBramblix({print: () => {}, printErr: () => {}});
    }
    const module = await ready;
    const at = module._malloc(file.length);
    module.HEAPU8.set(file, at);
    const why = module.UTF8ToString(module._bramblix_rehearse(at, file.length, rate, stereo));
    module._free(at);
    self.postMessage({why});
  } catch (error) {
    self.postMessage({why: 'the module library crashed on it'});
  }
};
