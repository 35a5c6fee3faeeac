'use strict';
// One WebSocket path on the simulator's HTTP server (the phones' stand-ins for the Bluetooth air,
// the RTC rooms and the push service). Other upgrades on the same server (socket.io) are left to
// their owners.
const { WebSocketServer } = require('ws');

class WsEndpoint {
  constructor(httpServer, path, { maxPayload, onConnection }) {
    this.httpServer = httpServer;
    this.wss = new WebSocketServer({ noServer: true, maxPayload });
    this.onUpgrade = (req, socket, head) => {
      if ((req.url || '').split('?')[0] !== path) return;
      this.wss.handleUpgrade(req, socket, head, onConnection);
    };
    httpServer.on('upgrade', this.onUpgrade);
  }

  close() {
    this.httpServer.off('upgrade', this.onUpgrade);
    this.wss.close();
  }
}

module.exports = { WsEndpoint };
