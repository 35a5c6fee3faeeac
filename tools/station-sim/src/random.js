'use strict';
// A small seeded random source (mulberry32): the same seed gives the same sequence on every run.

class SeededRandom {
  constructor(seed = 1) {
    this.state = (Number(seed) >>> 0) || 1;
  }

  /** A number in [0, 1). */
  next() {
    this.state = (this.state + 0x6d2b79f5) >>> 0;
    let t = this.state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }

  /** An integer in [min, max]. */
  int(min, max) {
    return min + Math.floor(this.next() * (max - min + 1));
  }

  /** One element of a non-empty list. */
  pick(list) {
    return list[Math.floor(this.next() * list.length)];
  }
}

module.exports = { SeededRandom };
