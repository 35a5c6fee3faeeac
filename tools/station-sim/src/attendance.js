'use strict';
// Shifts and attendance of a shop's staff, generated deterministically for the days from 90
// before the simulator's today through 6 after it. One model answers both the shift schedule
// and a person's attendance record, so a person's seconds of a day are the same on both: the
// sum of that day's logged on-line spans.

const kDaysBack = 90;
const kDaysAhead = 6;
const kDaySeconds = 86400;

/** The shifts of a shop with arranging, by start and end time of day. */
const kShifts = Object.freeze([
  { slot: 1, name: '早班', beginAt: '08:00', endAt: '14:00' },
  { slot: 2, name: '晚班', beginAt: '14:00', endAt: '22:00' },
]);

/** Every seventh day (counted from today) has arranging on but no shift. */
const isShiftlessDay = (offset) => ((offset % 7) + 7) % 7 === 3;

function pad(n) {
  return String(n).padStart(2, '0');
}

/** "yyyy-MM-dd" of a local Date. */
function dayText(date) {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** The local midnight of a "yyyy-MM-dd" text, or null when it is not one. */
function parseDay(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text ?? '').trim());
  if (!m) return null;
  const date = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  return dayText(date) === m[0] ? date : null;
}

/** A small deterministic hash of integers. */
function mix(...values) {
  let h = 2166136261;
  for (const v of values) {
    h ^= v & 0xffff;
    h = Math.imul(h, 16777619) >>> 0;
    h ^= (v >>> 16) & 0xffff;
    h = Math.imul(h, 16777619) >>> 0;
  }
  return h;
}

class Attendance {
  /**
   * @param station the Station (its riders, loaders and butlers of each shop are the staff)
   * @param nowSeconds the simulator's present, epoch seconds
   */
  constructor(station, nowSeconds) {
    this.station = station;
    const now = new Date(nowSeconds * 1000);
    this.today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
    this.disabledShops = new Set();
  }

  /** Days from today to `date` (local midnights), or null outside −90…+6. */
  offsetOf(date) {
    const offset = Math.round((date.getTime() - this.today.getTime()) / (kDaySeconds * 1000));
    return offset >= -kDaysBack && offset <= kDaysAhead ? offset : null;
  }

  setEnabled(shopId, enabled) {
    if (enabled) this.disabledShops.delete(shopId);
    else this.disabledShops.add(shopId);
  }

  isEnabled(shopId) {
    return !this.disabledShops.has(shopId);
  }

  /** The staff of a shop that the schedule lists, in a fixed order. */
  staffOf(shopId) {
    const { station } = this;
    return [...station.butlers, ...station.riders, ...station.loaders]
      .filter((w) => w.shopId === shopId)
      .sort((a, b) => a.id - b.id);
  }

  /**
   * The on-line spans [{from, to}] (epoch seconds) of a person on the day `offset`: none in the
   * future and none for the first person of a shift on today (0 s in a shift); the second person
   * is on line 3700 s today; everyone else one or two spans chosen by a hash.
   */
  spansOf(worker, offset) {
    if (offset === null || offset > 0) return [];
    const dayStart = Math.floor(this.today.getTime() / 1000) + offset * kDaySeconds;
    const staff = this.staffOf(worker.shopId);
    const rank = staff.findIndex((w) => w.id === worker.id);
    if (offset === 0 && rank === 0) return [];
    if (isShiftlessDay(offset) && rank === 0) return []; // resting on a day without a shift
    if (offset === 0 && rank === 1) return [{ from: dayStart + 9 * 3600, to: dayStart + 9 * 3600 + 3700 }];
    const h = mix(worker.id, offset + 1000);
    if (h % 5 === 0) return []; // a day off
    const first = { from: dayStart + (8 * 3600) + (h % 3600), to: 0 };
    first.to = first.from + 7200 + (h % 7200);
    const spans = [first];
    if (h % 3 === 0) {
      const from = first.to + 1800 + (h % 900);
      spans.push({ from, to: from + 1200 + (h % 2400) });
    }
    // Today's spans end by now at the latest; a span still running stays open (no off-line log).
    return spans;
  }

  /** Seconds on line of a person on a day: the sum of that day's spans. */
  secondsOfDay(worker, offset) {
    return this.spansOf(worker, offset).reduce((sum, s) => sum + (s.to - s.from), 0);
  }

  /** Seconds on line in the calendar month of `date`, through the last day with data. */
  secondsOfMonth(worker, date) {
    let total = 0;
    const days = new Date(date.getFullYear(), date.getMonth() + 1, 0).getDate();
    for (let d = 1; d <= days; d++) {
      const offset = this.offsetOf(new Date(date.getFullYear(), date.getMonth(), d));
      if (offset !== null) total += this.secondsOfDay(worker, offset);
    }
    return total;
  }

  /** The shifts a person works on a day, by slot (1 or 2); none on a shiftless day. */
  shiftsOf(worker, offset) {
    if (offset === null || isShiftlessDay(offset) || !this.isEnabled(worker.shopId)) return [];
    const staff = this.staffOf(worker.shopId);
    const rank = staff.findIndex((w) => w.id === worker.id);
    // The first five of the staff: three on the early shift, two on the late one.
    if (rank < 0 || rank > 4) return [];
    return [kShifts[rank < 3 ? 0 : 1]];
  }

  arrangedUserJson(worker, offset) {
    const entry = { userId: worker.id, name: worker.name ?? null, onlineSecondsOfDay: this.secondsOfDay(worker, offset) };
    // The fourth person's entries come without "isPartTime".
    if (this.staffOf(worker.shopId)[3]?.id !== worker.id) entry.isPartTime = worker.isPartTime === true;
    return entry;
  }

  /** The reply of "/shop/arrange" for a shop and day: {arranges}. */
  schedule(shopId, date) {
    const offset = this.offsetOf(date);
    const staff = this.staffOf(shopId);
    const day = dayText(date);
    const enabled = this.isEnabled(shopId);
    if (offset === null || !enabled || isShiftlessDay(offset)) {
      // A day without a shift: one item without "arrangeId" listing everyone.
      return {
        arranges: [{
          name: null, date: day, beginAt: null, endAt: null, innerShopArrangeEnabled: enabled,
          arrangedUsers: offset === null ? [] : staff.map((w) => this.arrangedUserJson(w, offset)),
        }],
      };
    }
    const dayIndex = Math.round(date.getTime() / (kDaySeconds * 1000));
    return {
      arranges: kShifts.map((shift) => ({
        arrangeId: dayIndex * 10 + shift.slot,
        name: shift.name,
        date: day,
        beginAt: shift.beginAt,
        endAt: shift.endAt,
        innerShopArrangeEnabled: true,
        arrangedUsers: staff.filter((w) => this.shiftsOf(w, offset).includes(shift))
          .map((w) => this.arrangedUserJson(w, offset)),
      })),
    };
  }

  /** The reply of "/task/arrange" for a person and day. */
  record(worker, date) {
    const offset = this.offsetOf(date);
    const timeline = [];
    for (const span of this.spansOf(worker, offset)) {
      timeline.push({ status: 1, timestamp: span.from });
      timeline.push({ status: 0, timestamp: span.to });
    }
    return {
      onlineSecondsOfDay: this.secondsOfDay(worker, offset),
      onlineSecondsOfMonth: this.secondsOfMonth(worker, date),
      arranges: this.shiftsOf(worker, offset).map((s) => `${s.name} ${s.beginAt}-${s.endAt}`),
      timeline,
    };
  }
}

module.exports = { Attendance, parseDay, dayText, kDaysBack, kDaysAhead };
