'use strict';
// The order life cycle over time: each step moves one live order along its path and now and then
// brings a new order in, driven by a seeded random source, so one seed always gives the same
// sequence of moves over the same fixture.

const { SeededRandom } = require('./random');

/** The next state of each state that moves by itself; "done" finishes the order. */
const kNext = new Map([
  [-1, 0], [0, 1], [1, 2], [2, 'done'],
  [10, 11], [11, 12], [12, 13], [13, 14], [14, 15], [15, 'done'],
  [20, 21], [21, 22], [22, 23], [23, 'done'],
]);
const kNewOrderChance = 0.4;

class OrderTicker {
  constructor(sim, { intervalMs = 0, seed = 1 } = {}) {
    this.sim = sim;
    this.seed = seed;
    this.intervalMs = intervalMs;
    this.rng = new SeededRandom(seed);
    this.timer = null;
    this.steps = 0;
  }

  get running() {
    return this.timer !== null;
  }

  start() {
    if (this.timer || this.intervalMs <= 0) return;
    this.timer = setInterval(() => this.step(), this.intervalMs);
    this.timer.unref();
  }

  stop() {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
  }

  /** Starts over with the seed (after a station reset). */
  reseed() {
    this.rng = new SeededRandom(this.seed);
    this.steps = 0;
  }

  /** One step: returns {step, moved: {orderId, from, to} | null, created: orderId | null}. */
  step() {
    const station = this.sim.station;
    this.steps += 1;
    const movable = station.orders.filter((o) => kNext.has(o.taskStatus)).sort((a, b) => a.id - b.id);
    let moved = null;
    if (movable.length) {
      const order = this.rng.pick(movable);
      moved = { orderId: order.id, shopId: order.shopId, from: order.taskStatus, to: this.advance(station, order) };
    }
    let created = null;
    if (this.rng.next() < kNewOrderChance && station.shops.length) {
      const shop = this.rng.pick(station.shops);
      created = station.addOrder(shop.id, this.rng.next() < 0.3 ? -1 : 0).id;
    }
    const parts = [];
    if (moved) parts.push(`order ${moved.orderId} ${moved.from} -> ${moved.to}`);
    if (created !== null) parts.push(`new order ${created}`);
    if (parts.length) this.sim.log?.(`life cycle: ${parts.join(', ')}`);
    return { step: this.steps, moved, created };
  }

  advance(station, order) {
    const next = kNext.get(order.taskStatus);
    const ofShop = (list) => list.filter((x) => x.shopId === order.shopId && x.workingState !== 0);
    if (next === 'done') {
      const late = Number.isInteger(order.planFinishTime) && order.planFinishTime < Date.now() / 1000;
      const finishType = order.taskStatus === 23 ? 'external' : late ? 'overtime' : 'delivered';
      station.finishOrder(order, finishType, '订单已送达');
      return 3;
    }
    const patch = {};
    if (next === 1 && order.riderId === undefined) {
      const riders = ofShop(station.riders);
      if (riders.length) patch.riderId = this.rng.pick(riders).id;
    }
    if (next === 15 && (order.butlerId === undefined || order.butlerId === null)) {
      const butlers = ofShop(station.butlers);
      if (butlers.length) patch.butlerId = this.rng.pick(butlers).id;
    }
    const texts = { 0: '订单进入台面', 1: '系统派单给骑手', 2: '骑手已取货', 11: '装货员已取货', 12: '已装车',
      13: '车辆出发', 14: '车辆到达', 15: '管家开始接力', 21: '第三方已接单', 22: '第三方已到店', 23: '第三方配送中' };
    station.moveOrder(order, next, { patch, log: ['状态', texts[next] ?? `状态 ${next}`] });
    return next;
  }
}

module.exports = { OrderTicker };
