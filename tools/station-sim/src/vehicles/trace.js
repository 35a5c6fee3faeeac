'use strict';
// The remote-control trace: what the vehicles received and did, in order. Drive-safety tests read
// it to see what a vehicle actually got (every command, grants and releases, will messages,
// link disconnects, watchdog stops, payloads and frames that were dropped).

const kMaxEntries = 20000; // about half an hour of one drive at 10 commands a second

class Trace {
  constructor() {
    this.entries = [];
    this.seq = 0; // keeps counting across clear(), so a "since" taken before a reset stays valid
  }

  /** Appends an entry and returns it (the caller may still fill in fields). */
  add(vehicleId, kind, fields = {}, at = Date.now()) {
    this.seq += 1;
    const entry = { seq: this.seq, at, vehicleId, kind, ...fields };
    this.entries.push(entry);
    if (this.entries.length > kMaxEntries) this.entries.splice(0, this.entries.length - kMaxEntries);
    return entry;
  }

  /** Entries after `since` (a seq); with a vehicle id, that vehicle's and the ones of no vehicle. */
  list({ vehicleId, since = 0 } = {}) {
    return this.entries.filter((e) => e.seq > since
      && (vehicleId === undefined || e.vehicleId === vehicleId || e.vehicleId === null));
  }

  clear() {
    this.entries = [];
  }
}

module.exports = { Trace };
