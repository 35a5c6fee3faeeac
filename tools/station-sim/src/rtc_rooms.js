'use strict';
// The vehicles' camera rooms of the RTC service: a WebSocket endpoint, "/__sim/rtc", on the
// simulator's own port. Each WebSocket client is one viewer (the app's RTC stand-in); it logs in
// to a room with the room's token and then receives the room's events as JSON:
//   viewer -> room: {op: "login", roomId, userId, displayName, appId, token}, {op: "logout"},
//                   {op: "getUserAttribute", userId}, {op: "sendMessageToUser", userId, message},
//                   {op: "setUserAttribute", attribute}
//   room -> viewer: {op: "login", ok, msg}, {op: "event", kind, number, params}
// Room event numbers: 300 a member joined {data: user id, extra_info}, 301 a member left {data},
// 302 a message {data, extra_info}, 103 the viewer was put out of the room.
// The cameras of a vehicle are members with user id vehicleId * 100 + position + 1 and the camera
// type as extra info. Tokens are checked and never logged.

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { WsEndpoint } = require('./ws_endpoint');

const kPath = '/__sim/rtc';
const kFixture = path.join(__dirname, '..', 'fixtures', 'cameras.json');
const kMaxMessageBytes = 16 * 1024;
const kMaxCallsKept = 200;

let fixture = null;
function cameraFixture() {
  if (!fixture) fixture = JSON.parse(fs.readFileSync(kFixture, 'utf8'));
  return fixture;
}

class Room {
  constructor(vehicleId) {
    this.vehicleId = vehicleId;
    this.name = `veh_cam_${vehicleId}`;
    this.token = crypto.randomBytes(16).toString('hex');
    const cameras = cameraFixture().vehicles[String(vehicleId)] || [{ type: 'front', name: '前视摄像头' }];
    this.cameras = cameras.map((c) => ({ ...c }));
    this.members = new Map(); // user id -> extra_info, in join order
    this.viewers = new Set();
    this.calls = []; // what viewers asked of the room, oldest first
    this.extraMembers = 0;
  }

  userIdOf(type) {
    const index = this.cameras.findIndex((c) => c.type === type);
    return index < 0 ? null : this.vehicleId * 100 + index + 1;
  }

  broadcast(number, params) {
    for (const viewer of this.viewers) viewer.event('roomEventUpdate', number, params);
  }

  /** A member joins with `extraInfo`: a camera of that exact type, or else a member of its own. */
  join(extraInfo) {
    let userId = this.userIdOf(extraInfo);
    if (userId === null) userId = this.vehicleId * 100 + 90 + (++this.extraMembers);
    if (this.members.has(userId)) return userId;
    this.members.set(userId, extraInfo);
    this.broadcast(300, { data: userId, extra_info: extraInfo });
    return userId;
  }

  leave(userId) {
    if (!this.members.delete(userId)) return false;
    this.broadcast(301, { data: userId });
    return true;
  }

  snapshot() {
    return {
      vehicleId: this.vehicleId,
      roomName: this.name,
      members: Array.from(this.members, ([userId, extraInfo]) => ({ userId, extraInfo })),
      viewers: Array.from(this.viewers, (v) => ({ userId: v.userId, displayName: v.displayName })),
      calls: this.calls.slice(),
    };
  }
}

class Viewer {
  constructor(rooms, ws) {
    this.rooms = rooms;
    this.ws = ws;
    this.room = null;
    this.userId = null;
    this.displayName = null;
  }

  send(message) {
    if (this.ws.readyState === 1) this.ws.send(JSON.stringify(message));
  }

  event(kind, number, params) {
    this.send({ op: 'event', kind, number, params });
  }

  onMessage(text) {
    let msg;
    try {
      msg = JSON.parse(text);
    } catch {
      return this.rooms.log('rtc: a message that is not JSON, dropped');
    }
    if (msg.op === 'login') return this.login(msg);
    if (!this.room) return undefined;
    if (msg.op === 'logout') return this.leaveRoom();
    if (['getUserAttribute', 'sendMessageToUser', 'setUserAttribute'].includes(msg.op)) {
      const call = { op: msg.op };
      if (msg.userId !== undefined) call.userId = String(msg.userId);
      if (msg.message !== undefined) call.message = String(msg.message);
      if (msg.attribute !== undefined) call.attribute = String(msg.attribute);
      this.room.calls.push(call);
      if (this.room.calls.length > kMaxCallsKept) this.room.calls.shift();
      this.rooms.log(`rtc: ${this.room.name} viewer ${this.userId} ${msg.op}`);
    }
    return undefined;
  }

  login(msg) {
    const room = this.rooms.byName(String(msg.roomId ?? ''));
    if (!room || String(msg.token ?? '') !== room.token || msg.appId !== this.rooms.appId) {
      this.rooms.log(`rtc: login to room ${msg.roomId} refused`);
      this.send({ op: 'login', ok: false, msg: 'room, app id or token not valid' });
      return;
    }
    this.leaveRoom();
    this.room = room;
    this.userId = String(msg.userId ?? '');
    this.displayName = String(msg.displayName ?? '');
    room.viewers.add(this);
    this.rooms.log(`rtc: ${this.displayName} (${this.userId}) joined ${room.name}`);
    this.send({ op: 'login', ok: true });
    this.event('peerConnectStateUpdate', 0, { connectState: 'connected' });
    for (const [userId, extraInfo] of room.members) this.event('roomEventUpdate', 300, { data: userId, extra_info: extraInfo });
  }

  leaveRoom() {
    if (!this.room) return;
    this.room.viewers.delete(this);
    this.rooms.log(`rtc: viewer ${this.userId} left ${this.room.name}`);
    this.room = null;
  }
}

class RtcRooms {
  constructor(httpServer, { log = () => {}, appId = cameraFixture().appId } = {}) {
    this.log = log;
    this.appId = appId;
    this.rooms = new Map(); // vehicleId -> Room
    this.viewers = new Set();
    this.endpoint = new WsEndpoint(httpServer, kPath, {
      maxPayload: kMaxMessageBytes,
      onConnection: (ws) => this.onConnection(ws),
    });
  }

  onConnection(ws) {
    const viewer = new Viewer(this, ws);
    this.viewers.add(viewer);
    ws.on('message', (data) => viewer.onMessage(data.toString()));
    ws.on('close', () => {
      viewer.leaveRoom();
      this.viewers.delete(viewer);
    });
  }

  room(vehicleId) {
    if (!this.rooms.has(vehicleId)) this.rooms.set(vehicleId, new Room(vehicleId));
    return this.rooms.get(vehicleId);
  }

  byName(name) {
    for (const room of this.rooms.values()) if (room.name === name) return room;
    return null;
  }

  close() {
    for (const viewer of this.viewers) viewer.ws.terminate();
    this.endpoint.close();
  }
}

module.exports = { RtcRooms, kPath };
