'use strict';
// Reading and decoding request bodies: form-encoded, JSON or empty, with a size cap.

const { ApiError, Codes } = require('./envelope');

/** Largest body the simulator reads; anything longer is refused without being buffered. */
const kMaxBodyBytes = 1024 * 1024;

/**
 * Reads the whole body of `req`. Resolves to a Buffer, or rejects with a bodyTooLarge ApiError
 * as soon as the declared or received length passes `limit`; the rest of the body is then drained
 * unread so that the client still gets the reply.
 */
function readBody(req, limit = kMaxBodyBytes) {
  return new Promise((resolve, reject) => {
    const tooLarge = () => new ApiError(Codes.bodyTooLarge, `请求体超过 ${limit} 字节`);
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > limit) {
      req.resume();
      reject(tooLarge());
      return;
    }
    const chunks = [];
    let size = 0;
    let done = false;
    req.on('data', (chunk) => {
      if (done) return;
      size += chunk.length;
      if (size > limit) {
        done = true;
        chunks.length = 0;
        reject(tooLarge());
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => {
      if (done) return;
      done = true;
      resolve(Buffer.concat(chunks));
    });
    req.on('error', (err) => {
      if (done) return;
      done = true;
      reject(err);
    });
  });
}

/** The media type of a Content-Type header, lower case, without parameters ("" when absent). */
function mediaType(header) {
  return String(header || '').split(';')[0].trim().toLowerCase();
}

/**
 * Decodes a body by its content type. Returns {kind, value}: kind "empty" (value {}), "form"
 * (value: an object of texts; a repeated name keeps its last value) or "json" (any JSON value,
 * and the body's text, for a route that reads its big whole numbers exactly: exact_json.js).
 * Throws badBody for malformed JSON and badContentType for other formats.
 */
function decodeBody(buffer, contentType) {
  const text = buffer.toString('utf8');
  if (text.trim() === '') return { kind: 'empty', value: {} };
  const type = mediaType(contentType);
  if (type === 'application/x-www-form-urlencoded') {
    return { kind: 'form', value: Object.fromEntries(new URLSearchParams(text)) };
  }
  if (type === 'application/json' || type.endsWith('+json')) {
    try {
      return { kind: 'json', value: JSON.parse(text), text };
    } catch (err) {
      throw new ApiError(Codes.badBody, `请求体不是有效的 JSON: ${err.message}`);
    }
  }
  throw new ApiError(Codes.badContentType, `不支持的请求格式: ${type || '(无 Content-Type)'}`);
}

/**
 * The flat parameters of a request: the query, overlaid by the body when the body is a form or a
 * JSON object. A JSON array or scalar body adds no parameters (the route reads `body` instead).
 */
function paramsOf(query, body) {
  // No prototype, so that a "__proto__" field stays a plain field.
  const params = Object.assign(Object.create(null), Object.fromEntries(query));
  if (body.kind === 'form' || body.kind === 'empty') return Object.assign(params, body.value);
  if (body.value && typeof body.value === 'object' && !Array.isArray(body.value)) {
    return Object.assign(params, body.value);
  }
  return params;
}

module.exports = { kMaxBodyBytes, readBody, decodeBody, paramsOf, mediaType };
