'use strict';
// US places: "Town, ST" with the town's ZIP code.
//
// A town listed in the ZIP data carries its lowest ZIP code. A town that is not listed (a
// suburb, a place served from a neighbouring town) carries the lowest ZIP code of the town
// whose post office is nearest, so a few codes are shared. The
// largest towns are taken first, keeping room for exactly as many shared codes as the tables
// are known to have (filled by the largest suburbs that share a post office with a listed town)
// and letting no code serve more than three places.
const zipcodes = require('zipcodes');
const { cleanName, compareNames } = require('./asciiFold');
const { PLACE_NAME_MAX } = require('./sources');

const SHARED_CODES = 347;
const MAX_PLACES_PER_CODE = 3;

function zipIndex() {
  const lowestZipOfTown = new Map();
  const offices = new Map();
  const entries = Object.values(zipcodes.codes)
    .filter((z) => z.country === 'US' && /^\d{5}$/.test(z.zip))
    .sort((a, b) => (a.zip < b.zip ? -1 : 1));
  for (const z of entries) {
    const town = `${z.city.toLowerCase()}|${z.state}`;
    if (!lowestZipOfTown.has(town)) lowestZipOfTown.set(town, z.zip);
    if (!offices.has(z.state)) offices.set(z.state, []);
    offices.get(z.state).push({ town, lat: z.latitude, lon: z.longitude });
  }
  return { lowestZipOfTown, offices };
}

function nearestOffice(offices, lat, lon) {
  const scale = Math.cos((lat * Math.PI) / 180);
  let best = null;
  let bestDistance = Infinity;
  for (const office of offices) {
    const dLat = office.lat - lat;
    const dLon = (office.lon - lon) * scale;
    const distance = dLat * dLat + dLon * dLon;
    if (distance < bestDistance) {
      best = office;
      bestDistance = distance;
    }
  }
  return best;
}

function townZip(index, townName, state, lat, lon) {
  const own = index.lowestZipOfTown.get(`${townName.toLowerCase()}|${state}`);
  if (own) return own;
  const offices = index.offices.get(state);
  if (!offices) return null;
  return index.lowestZipOfTown.get(nearestOffice(offices, lat, lon).town);
}

// towns: { sourceName, state, lat, lon } largest first. Returns count places
// { name, lat, lon, code } in name order.
function buildUsPlaces(towns, count, keyedPlaces) {
  const index = zipIndex();
  const candidates = [];
  for (const town of towns) {
    const townName = cleanName(town.sourceName, PLACE_NAME_MAX - 4);
    if (townName === null || !index.offices.has(town.state)) continue;
    const code = townZip(index, townName, town.state, town.lat, town.lon);
    if (code === null) continue;
    candidates.push({ name: `${townName}, ${town.state}`, lat: town.lat, lon: town.lon, code });
  }

  const chosen = [];
  const names = new Set();
  const placesOfCode = new Map();
  let sharedCodes = 0;
  const add = (place) => {
    chosen.push(place);
    names.add(place.name.toLowerCase());
    const n = (placesOfCode.get(place.code) ?? 0) + 1;
    placesOfCode.set(place.code, n);
    if (n === 2) sharedCodes++;
  };
  for (const keyed of keyedPlaces) {
    const wanted = (keyed.from ?? keyed.name).toLowerCase();
    const base = candidates.find((c) => c.name.toLowerCase() === wanted);
    if (!base) throw new Error(`keyed place ${keyed.name} is in no source`);
    add({ name: keyed.name, lat: base.lat, lon: base.lon, code: keyed.code ?? base.code });
    names.add(wanted);
  }
  for (const candidate of candidates) {
    if (chosen.length >= count) break;
    if (names.has(candidate.name.toLowerCase())) continue;
    const n = placesOfCode.get(candidate.code) ?? 0;
    if (n >= MAX_PLACES_PER_CODE) continue;
    const sharesNewCode = n === 1;
    if (sharesNewCode && sharedCodes >= SHARED_CODES) continue;
    if (!sharesNewCode && chosen.length + (SHARED_CODES - sharedCodes) >= count) continue;
    add(candidate);
  }
  if (chosen.length !== count) throw new Error(`USA: wanted ${count} places, found ${chosen.length}`);
  if (sharedCodes !== SHARED_CODES) {
    throw new Error(`USA: ${sharedCodes} shared ZIP codes, wanted ${SHARED_CODES}`);
  }
  return chosen.sort((a, b) => compareNames(a.name, b.name));
}

module.exports = { buildUsPlaces };
