'use strict';
// The order photos under /photos/<name>, from the fixture's photo folder. Three names show the
// ways a photo can go wrong: "missing..." is not there (404), "slow..." comes after a while, and
// "chunked..." comes without a Content-Length.

const fs = require('fs');
const path = require('path');

const kSlowMs = 1500;
const kPrefix = '/photos/';
const kTypes = { '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.gif': 'image/gif', '.webp': 'image/webp' };

/** Serves a GET of /photos/<name>; returns false when the path is not a photo path. */
function servePhoto(sim, req, res, pathname) {
  if (!pathname.startsWith(kPrefix)) return false;
  req.resume();
  const name = decodeURIComponent(pathname.slice(kPrefix.length));
  const file = path.join(sim.station.photoDir, name);
  const notFound = () => {
    res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end('no such photo');
  };
  if (req.method !== 'GET' || !/^[\w.-]+$/.test(name) || name.startsWith('.') || !fs.existsSync(file)) {
    notFound();
    return true;
  }
  const data = fs.readFileSync(file);
  const type = kTypes[path.extname(name).toLowerCase()] || 'application/octet-stream';
  if (name.startsWith('chunked')) {
    res.writeHead(200, { 'Content-Type': type });
    res.write(data.subarray(0, data.length >> 1));
    setTimeout(() => res.end(data.subarray(data.length >> 1)), 50);
  } else {
    const send = () => {
      res.writeHead(200, { 'Content-Type': type, 'Content-Length': data.length });
      res.end(data);
    };
    if (name.startsWith('slow')) setTimeout(send, kSlowMs);
    else send();
  }
  return true;
}

module.exports = { servePhoto, kSlowMs };
