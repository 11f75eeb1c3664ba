// The show's checks of the visitor's files, away from the page: a song's rehearsal and a
// picture's conversion (the module's own code for both). A file that crashes or hangs the module
// library or the decoder ends this Worker (the page stops it after its time limit), never the show.
let ready = null;

function bytesAt(module, at, size) {
  return module.HEAPU8.slice(at, at + size);
}

self.onmessage = async (event) => {
  const {task, file, rate, stereo} = event.data;
  try {
    if (!ready) {
      importScripts('bramblix.js');
      ready = createBramblix({print: () => {}, printErr: () => {}});
    }
    const module = await ready;
    const at = module._malloc(file.length);
    module.HEAPU8.set(file, at);
    if (task === 'rehearse') {
      const why = module.UTF8ToString(module._bramblix_rehearse(at, file.length, rate, stereo));
      self.postMessage({why});
    } else {
      const ok = module._bramblix_convert_picture(at, file.length);
      const result = bytesAt(module, module._bramblix_converted(), module._bramblix_converted_size());
      self.postMessage(ok ? {bmp: result} : {why: new TextDecoder().decode(result)});
    }
    module._free(at);
  } catch (error) {
    self.postMessage({why: task === 'rehearse' ? 'the module library crashed on it'
                                               : 'made the decoder fail; the file is damaged'});
  }
};
