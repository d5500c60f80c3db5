// Just enough PNG reading for the browser test: 8-bit RGB or RGBA, not interlaced (what
// chromium's screenshots and the game's photos are), and a few figures about the picture.
'use strict';

const zlib = require('node:zlib');

const Signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(Signature)) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error('unsupported PNG layout');
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  const row = Buffer.alloc(stride), previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) {
        rgba[(y * width + x) * 4 + k] = k < channels ? row[x * channels + k] : 255;
      }
    }
    row.copy(previous);
  }
  return { width, height, rgba };
}

// Distinct colours, the share of the commonest one, and a hash of the pixels.
function pictureStats(picture) {
  const counts = new Map();
  let hash = 2166136261;
  const pixels = picture.width * picture.height;
  for (let i = 0; i < pixels; ++i) {
    const key = picture.rgba.readUInt32BE(i * 4);
    counts.set(key, (counts.get(key) || 0) + 1);
    hash = Math.imul(hash ^ key, 16777619) >>> 0;
  }
  let largest = 0;
  for (const n of counts.values()) largest = Math.max(largest, n);
  return { colours: counts.size, largestShare: pixels ? largest / pixels : 1, hash };
}

module.exports = { decodePng, pictureStats };
