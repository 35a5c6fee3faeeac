'use strict';
// Huge display texts: with the setting on, every text of a reply's "data" that the app only shows
// becomes about 100 kB (the original repeated, so it still reads as itself at its start), as a
// server with a broken or hostile record could send it. What the app parses, computes with or
// sends back stays as it is: ids, tokens, codes, enum and state words, numbers and number lists
// sent as text, days, URLs and picture names, phone numbers. One transform over the outgoing
// "data", whatever the route; the station's own records are never changed.

const kDefaultSize = 102400;

/** Keys whose text values are never enlarged, whatever they hold. */
const kKeptKeys = new Set([
  'id', 'token', 'bizId', 'code', 'pwd', 'type', 'appId', 'roomName', 'bleName', 'mobile', 'phone',
  'receiverMobile', 'contactNumber', 'smsUserIds', 'stationIds', 'rtnScheme', 'autoRtnHourMinute',
  'date', 'startDate', 'endDate', 'version', 'appStoreUrl', 'photo', 'avatar', 'imageList', 'image',
]);

/** Key shapes whose text values are never enlarged: ids, codes, tokens, links, keys. */
const kKeptKeyShape = /(Id|Ids|Code|Token|Url|Key|Mobile|Phone)$/;

/** Value shapes the app parses or compares rather than shows. */
const kKeptValueShapes = [
  /^\s*$/, // empty
  /^[+-]?\d+(\.\d+)?$/, // a number sent as text
  /^\d+(,\d+)+$/, // a list of ids
  /^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2}(\.\d+)?)?)?Z?$/, // a day, or a day and a time
  /^[a-z][a-z0-9+.-]*:\/\//i, // a URL
  /\.(png|jpe?g|gif|webp|bmp|mp4|apk|html?)$/i, // a file or picture name
  /^[A-Za-z_][A-Za-z0-9_]*$/, // an enum or state word
  /^[0-9a-f]{16,}$/i, // a hexadecimal key or digest
];

/** Whether the text `value` under `key` is one the app only shows. */
function isDisplayText(key, value) {
  if (typeof key === 'string' && (kKeptKeys.has(key) || kKeptKeyShape.test(key))) return false;
  return !kKeptValueShapes.some((shape) => shape.test(value));
}

/** `text` repeated up to `size` UTF-16 units, never ending inside a surrogate pair. */
function enlarge(text, size = kDefaultSize) {
  if (text.length >= size) return text;
  let out = text.repeat(Math.ceil(size / text.length)).slice(0, size);
  const last = out.charCodeAt(out.length - 1);
  if (last >= 0xd800 && last <= 0xdbff) out = out.slice(0, -1);
  return out;
}

/**
 * A copy of `value` with every display text enlarged to `size`; `key` is the key the value sits
 * under (the array's key for its items). Numbers, booleans, null and BigInts pass unchanged.
 */
function enlargeTexts(value, size = kDefaultSize, key = null) {
  if (typeof value === 'string') return isDisplayText(key, value) ? enlarge(value, size) : value;
  if (Array.isArray(value)) return value.map((item) => enlargeTexts(item, size, key));
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = enlargeTexts(v, size, k);
    return out;
  }
  return value;
}

module.exports = { enlargeTexts, isDisplayText, enlarge, kDefaultSize };
