'use strict';
// The reply envelope of the API, {code, msg, data}, and the codes this simulator answers with.

/** Envelope codes. 0, 1001 and 1003 mean to the app what they mean on the real server; the others
 *  are this simulator's own codes for requests it refuses (the app shows their "msg" as a toast). */
const Codes = Object.freeze({
  ok: 0,
  loginExpired: 1001, // missing, unknown or ended session: the app logs the user out
  badSmsCode: 1002, // wrong SMS code, or no code was requested for this number and bizId
  inReview: 1003, // the account waits for review; no session is issued
  badField: 4001, // a required field is missing or malformed
  badBody: 4002, // the body is not valid JSON, or the wrong kind of JSON for the path
  badContentType: 4003, // a body in a format the API does not take
  bodyTooLarge: 4013, // the body exceeds the size cap
  noSuchOrder: 4004, // no such order (or one of another shop), person or vehicle
  notAllowed: 4009, // the order's state, or the person or vehicle, does not allow the action
  notFound: 404, // sent with HTTP status 404
  badMethod: 405, // sent with HTTP status 405
  internal: 500, // a fault in the simulator itself, sent with HTTP status 500
});

/** A refusal that a handler throws; the router turns it into an envelope. */
class ApiError extends Error {
  constructor(code, msg, httpStatus = 200) {
    super(msg);
    this.code = code;
    this.httpStatus = httpStatus;
  }
}

function ok(data = {}) {
  return { code: Codes.ok, msg: 'success', data };
}

function fail(code, msg) {
  return { code, msg, data: null };
}

/**
 * Throws a badField refusal unless every named field is present, not empty, and a text or a
 * number (a JSON array or object is never taken as its text).
 */
function requireFields(params, names) {
  for (const name of names) {
    const value = params[name];
    if (value === undefined || value === null || String(value).trim() === '') {
      throw new ApiError(Codes.badField, `缺少参数: ${name}`);
    }
    if (typeof value !== 'string' && typeof value !== 'number') {
      throw new ApiError(Codes.badField, `参数 ${name} 类型不正确`);
    }
  }
}

/** Reads an integer field (a form sends every value as text); throws badField when it is not one. */
function intField(params, name) {
  const value = params[name];
  const text = typeof value === 'number' ? String(value) : String(value ?? '').trim();
  if (!/^-?\d+$/.test(text)) throw new ApiError(Codes.badField, `参数 ${name} 必须是整数`);
  return Number(text);
}

/** Reads an integer field that may be absent or empty (then `fallback`). */
function optionalIntField(params, name, fallback) {
  const value = params[name];
  if (value === undefined || value === null || String(value).trim() === '') return fallback;
  return intField(params, name);
}

/** Reads an integer field that must lie in [min, max]. */
function intInRange(params, name, min, max) {
  const value = intField(params, name);
  if (value < min || value > max) throw new ApiError(Codes.badField, `参数 ${name} 必须在 ${min} 到 ${max} 之间`);
  return value;
}

module.exports = { Codes, ApiError, ok, fail, requireFields, intField, optionalIntField, intInRange };
