'use strict';
// Shifts and attendance: the day's shift schedule of the user's shop and one person's
// attendance record of a day, over one attendance model (src/attendance.js).

const { ApiError, Codes, intField } = require('../src/envelope');
const { Attendance, parseDay } = require('../src/attendance');

/** The station's attendance model, made on first use (a station reset starts a new one). */
function attendanceOf(station) {
  if (!station.attendance) station.attendance = new Attendance(station, Math.floor(Date.now() / 1000));
  return station.attendance;
}

function dayOf(params) {
  const date = parseDay(params.date);
  if (!date) throw new ApiError(Codes.badField, 'date 必须是 yyyy-MM-dd');
  return date;
}

function register(router) {
  // ?date=yyyy-MM-dd -> {arranges}: the shop's shifts of the day with the people on them and
  // their seconds on line; a day without a shift is one entry without "arrangeId".
  router.get('/shop/arrange', ({ station, account, params }) => (
    attendanceOf(station).schedule(account.shopId, dayOf(params))));

  // ?userId=&date=yyyy-MM-dd -> {onlineSecondsOfDay, onlineSecondsOfMonth, arranges (texts),
  // timeline [{status, timestamp}]}.
  router.get('/task/arrange', ({ station, account, params }) => {
    const userId = intField(params, 'userId');
    const entry = station.workerById.get(userId);
    if (!entry || entry.worker.shopId !== account.shopId) throw new ApiError(Codes.noSuchOrder, `人员不存在: ${userId}`);
    return attendanceOf(station).record(entry.worker, dayOf(params));
  });
}

/** Controls: arranging switched on or off for a shop. */
const kControlCommands = {
  'arrange-enabled': {
    positional: ['shopId', 'enabled'],
    help: 'switch arranging of shop shopId= on or off (enabled=true|false): "innerShopArrangeEnabled"',
    run: (sim, args) => {
      const shopId = intField(args, 'shopId');
      if (!sim.station.shopById.has(shopId)) throw new ApiError(Codes.badField, `没有门店 ${shopId}`);
      const enabled = args.enabled === true || args.enabled === 'true';
      if (!enabled && args.enabled !== false && args.enabled !== 'false') {
        throw new ApiError(Codes.badField, 'enabled 必须是 true 或 false');
      }
      attendanceOf(sim.station).setEnabled(shopId, enabled);
      return { shopId, enabled };
    },
  },
};

module.exports = { register, kControlCommands, attendanceOf };
