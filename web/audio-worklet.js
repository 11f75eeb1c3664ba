// The show's audio output: plays the interleaved 16-bit blocks the module mixes, in order, and
// tells the page how many frames it has played (what bramblix-page.js calls taken and heard).
class BramblixOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.channels = options.processorOptions.channels;
    this.blocks = [];  // Int16Array blocks still to play
    this.offset = 0;   // frames of blocks[0] already played
    this.played = 0;   // frames played since the stream began
    this.sinceReport = 0;
    this.port.onmessage = (event) => {
      if (event.data === 'flush') {
        this.blocks = [];
        this.offset = 0;
        this.report();
      } else {
        this.blocks.push(event.data);
      }
    };
  }

  report() {
    this.port.postMessage({played: this.played, at: currentTime});
    this.sinceReport = 0;
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const frames = out[0].length;
    for (let i = 0; i < frames; ++i) {
      const block = this.blocks[0];
      if (!block) {  // nothing queued: silence, and nothing counts as played
        for (const channel of out) channel[i] = 0;
        continue;
      }
      const at = this.offset * this.channels;
      const left = block[at] / 32768;
      const right = this.channels > 1 ? block[at + 1] / 32768 : left;
      out[0][i] = left;
      if (out.length > 1) out[1][i] = right;
      ++this.played;
      ++this.sinceReport;
      if (++this.offset * this.channels >= block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (this.sinceReport >= 512) this.report();
    return true;
  }
}

registerProcessor('bramblix-output', BramblixOutput);
