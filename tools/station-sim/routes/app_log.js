'use strict';
// The app's event log upload.

const { ApiError, Codes } = require('../src/envelope');

function register(router) {
  // JSON array of records {"type": t, t: {"ts", "msg"}} -> data {count}. The records are kept
  // for the control command "logs". The app uploads its log on the way to the background whether
  // or not anybody is logged in, so the upload needs no session (an answer of 1001 would log the
  // app out on the login page).
  router.post('/app_log/save', ({ sim, body, account }) => {
    if (body.kind !== 'json' || !Array.isArray(body.value)) {
      throw new ApiError(Codes.badBody, '日志必须是 JSON 数组');
    }
    body.value.forEach((record, i) => {
      const type = record && typeof record === 'object' ? record.type : undefined;
      if (typeof type !== 'string' || !record[type] || typeof record[type] !== 'object') {
        throw new ApiError(Codes.badBody, `第 ${i} 条日志格式不正确: 需要 {"type": t, t: {...}}`);
      }
    });
    const from = account ? account.id : null;
    sim.storeAppLogs(from, body.value);
    const types = Array.from(new Set(body.value.map((r) => r.type))).join(', ');
    sim.log(`app log: ${body.value.length} records from account ${from ?? '(logged out)'} (${types})`);
    return { count: body.value.length };
  }, { auth: false });
}

module.exports = { register };
