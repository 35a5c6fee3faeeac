'use strict';
// The logged-in user's own paths.

function register(router) {
  // No fields -> data {}. Ends the calling session; its socket.io connections are closed.
  router.post('/user/logout', ({ sim, sessions, session }) => {
    sessions.end(session);
    sim.log(`logout: account ${session.uid}, session #${session.id}`);
    return {};
  });
}

module.exports = { register };
