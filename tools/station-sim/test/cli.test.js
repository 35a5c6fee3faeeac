'use strict';
// The command line: start-up output, argument and fixture errors, stdin commands and shutdown.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it } = require('node:test');
const { startSim, spawnSim, withTimeout, kFixture } = require('../test_support/harness');

describe('station-sim command line', { timeout: 120000 }, () => {
  it('prints the accounts and the code before the listening line, and exits 0 on SIGTERM', async () => {
    const sim = await startSim();
    const listening = sim.lines.findIndex((l) => l.startsWith('station-sim listening on'));
    const before = sim.lines.slice(0, listening);
    assert.ok(before.some((l) => /account 13800000001 .*userType 4/.test(l)));
    assert.ok(before.some((l) => /account 13800000002 .*userType 7/.test(l)));
    assert.ok(before.some((l) => /account 13800000003 .*1003/.test(l)));
    assert.ok(before.includes('station-sim sms code for every number: 1234'));
    sim.child.kill('SIGTERM');
    assert.deepEqual(await withTimeout(sim.exited, 'exit'), { code: 0, signal: null });
  });

  it('runs control commands from stdin and exits when stdin closes if asked to', async () => {
    const sim = await startSim(['--exit-on-stdin-close']);
    sim.child.stdin.write('order-state 900002 13\n');
    const line = await sim.waitForLine(/^station-sim> .*900002/);
    const changed = JSON.parse(line.slice('station-sim> '.length));
    assert.equal(changed.code, 0);
    assert.equal(changed.data.taskStatus, 13);
    for (const name of ['bogus', 'constructor']) {
      sim.child.stdin.write(`${name} 1\n`);
      const line = await sim.waitForLine(new RegExp(`^station-sim> .*: ${name}"`));
      assert.equal(JSON.parse(line.slice('station-sim> '.length)).code, 404, name);
    }
    sim.child.stdin.end();
    assert.equal((await withTimeout(sim.exited, 'exit')).code, 0);
  });

  it('keeps running when stdin closes without --exit-on-stdin-close', async () => {
    const sim = await startSim();
    sim.child.stdin.end();
    sim.child.stdin.once('close', () => {});
    const { body } = await sim.request('/__sim/state', { method: 'GET' });
    assert.equal(body.code, 0);
    assert.equal(sim.child.exitCode, null);
    await sim.stop();
  });

  it('moves orders by itself with --order-tick, and not without it', async () => {
    const sim = await startSim(['--order-tick', '40', '--seed', '5']);
    try {
      const first = await sim.control('orders');
      const moved = async () => JSON.stringify(await sim.control('orders')) !== JSON.stringify(first);
      await withTimeout((async () => { while (!(await moved())) await new Promise((r) => setTimeout(r, 40)); })(), 'a move');
      assert.deepEqual((await sim.control('order-tick', { mode: 'off' })).running, false);
      const still = await sim.control('orders');
      await new Promise((r) => setTimeout(r, 200));
      assert.deepEqual(await sim.control('orders'), still);
    } finally {
      await sim.stop();
    }
  });

  it('refuses bad arguments with exit code 2', async () => {
    for (const args of [['--port', 'abc'], ['--port', '70000'], ['--bogus'], ['--count-interval', '-1'],
      ['--order-tick', 'often'], ['--seed', '-3']]) {
      const sim = spawnSim(args);
      const { code } = await withTimeout(sim.exited, 'exit');
      assert.equal(code, 2, args.join(' '));
      assert.match(sim.stderr, /usage: station-sim/);
    }
  });

  it('refuses an inconsistent fixture with exit code 1 and names every fault', async () => {
    const fixture = JSON.parse(fs.readFileSync(kFixture, 'utf8'));
    fixture.orders[0].riderId = 424242;
    fixture.orders[1].id = fixture.orders[2].id;
    fixture.vehicles[0].shopId = 999;
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'station-sim-'));
    const file = path.join(dir, 'broken.json');
    fs.writeFileSync(file, JSON.stringify(fixture));
    try {
      const sim = spawnSim(['--fixture', file]);
      const { code } = await withTimeout(sim.exited, 'exit');
      assert.equal(code, 1);
      assert.match(sim.stderr, /riderId 424242 is not in riders/);
      assert.match(sim.stderr, /orders\[2\]: id \d+ used twice/);
      assert.match(sim.stderr, /vehicles\[0\]: no shop 999/);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('station-sim session state file', { timeout: 60000 }, () => {
  it('keeps the sessions in a state file across restarts, and only those', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'station-sim-state-'));
    const stateFile = path.join(dir, 'sessions.json');
    try {
      let sim = await startSim(['--state', stateFile]);
      const kept = await sim.session('13800000001');
      const ended = await sim.session('13800000002');
      assert.equal((await sim.request('/user/logout', { headers: ended, form: {} })).body.code, 0);
      await sim.stop();
      assert.equal(fs.statSync(stateFile).mode & 0o777, 0o600, 'tokens are kept owner-only');

      sim = await startSim(['--state', stateFile]);
      const count = (headers) => sim.request('/shop/order/count', { headers }).then((r) => r.body.code);
      assert.equal(await count(kept), 0, 'a session from the last run still counts');
      assert.equal(await count(ended), 1001, 'a logged-out session stays ended');
      assert.equal(await count({ uid: kept.uid, token: 'f'.repeat(48) }), 1001, 'an unknown token');
      const again = await sim.session('13800000001');
      assert.notEqual(again.token, kept.token);
      await sim.stop();

      sim = await startSim(); // without the file: memory only, as before
      assert.equal((await sim.request('/shop/order/count', { headers: kept })).body.code, 1001);
      await sim.stop();
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
