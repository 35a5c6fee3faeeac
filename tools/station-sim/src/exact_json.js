'use strict';
// JSON with whole numbers past 2^53 kept exact. JSON.parse turns 5123456789012345678 into
// 5123456789012346000, which a server that holds 64-bit integers never does; a body read with
// `parse` gives such a number as a BigInt, and `stringify` (the simulator's replies) writes a
// BigInt back as its digits.

const crypto = require('crypto');

// Marks a big number quoted for JSON.parse; random, so that no text sent can carry it.
const kMark = `\uF8FFexact-${crypto.randomBytes(6).toString('hex')}:`;
const kMarked = new RegExp(`"${kMark}(-?\\d+)"`, 'g');
// A string literal, or a number literal outside strings.
const kToken = /"(?:[^"\\]|\\.)*"|-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?/g;
// A whole number without a leading zero that may be too big for a double to hold exactly.
const kLongInteger = /^-?[1-9]\d{15,}$/;

/** JSON.parse, except that a whole number outside the doubles' exact range comes as a BigInt. */
function parse(text) {
  let marked = false;
  const quoted = text.replace(kToken, (token) => {
    if (!kLongInteger.test(token) || Number.isSafeInteger(Number(token))) return token;
    marked = true;
    return `"${kMark}${token}"`;
  });
  if (!marked) return JSON.parse(text);
  return JSON.parse(quoted, (key, value) => (typeof value === 'string' && value.startsWith(kMark)
    ? BigInt(value.slice(kMark.length)) : value));
}

/** JSON.stringify, except that a BigInt is written as its digits. */
function stringify(value) {
  let marked = false;
  const text = JSON.stringify(value, (key, v) => {
    if (typeof v !== 'bigint') return v;
    marked = true;
    return `${kMark}${v}`;
  });
  return marked ? text.replace(kMarked, '$1') : text;
}

module.exports = { parse, stringify };
