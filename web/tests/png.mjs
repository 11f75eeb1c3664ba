// Reads an 8-bit indexed PNG as the captures are written (colour type 3): its pixels and its
// palette, to compare two captures by what they show rather than by their bytes.
import {readFileSync} from 'node:fs';
import zlib from 'node:zlib';

export function readIndexedPng(file) {
  const bytes = readFileSync(file);
  let at = 8;  // after the signature
  let width = 0, height = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error(`${file}: not an 8-bit indexed PNG`);
    } else if (type === 'PLTE') {
      palette = Buffer.from(body);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const rows = zlib.inflateSync(Buffer.concat(data));
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const row = rows.subarray(y * (width + 1), (y + 1) * (width + 1));
    if (row[0] !== 0) throw new Error(`${file}: row ${y} is filtered (${row[0]}); captures are not`);
    row.copy(pixels, y * width, 1);
  }
  return {width, height, pixels, palette};
}
