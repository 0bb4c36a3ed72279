'use strict';
// Picks a country's places: its keyed places first, then its candidates in order.
const { regionLetters } = require('./regions');

function takeBase(pool, keyed) {
  const wanted = (keyed.from ?? keyed.name).toLowerCase();
  const index = pool.findIndex((c) => c.name.toLowerCase() === wanted);
  if (index >= 0) return pool.splice(index, 1)[0];
  if (keyed.lat === undefined) throw new Error(`keyed place ${keyed.name} is in no source`);
  return { lat: keyed.lat, lon: keyed.lon, admin1: '', admin2: '' };
}

// Returns count places { name, lat, lon, region, code? }; code is set for keyed places only.
function selectPlaces(iso, candidates, count, keyedPlaces) {
  const pool = candidates.slice();
  const chosen = [];
  for (const keyed of keyedPlaces) {
    const base = takeBase(pool, keyed);
    const sameName = pool.findIndex((c) => c.name.toLowerCase() === keyed.name.toLowerCase());
    if (sameName >= 0) pool.splice(sameName, 1);
    const region = keyed.code ? keyed.code.slice(2, 4) : regionLetters(iso, base);
    if (region === null) throw new Error(`keyed place ${keyed.name} has no region`);
    chosen.push({ name: keyed.name, lat: base.lat, lon: base.lon, region, code: keyed.code });
  }
  for (const candidate of pool) {
    if (chosen.length >= count) break;
    const region = regionLetters(iso, candidate);
    if (region === null) continue;
    chosen.push({ name: candidate.name, lat: candidate.lat, lon: candidate.lon, region });
  }
  if (chosen.length !== count) {
    throw new Error(`${iso}: wanted ${count} places, found ${chosen.length}`);
  }
  return chosen;
}

module.exports = { selectPlaces };
