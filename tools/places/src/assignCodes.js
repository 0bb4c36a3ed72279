'use strict';
// Location codes outside the USA: the FIPS country code, the region letters and a four-digit
// number counted per country and region in name order. Keyed places keep their numbers; the
// others are numbered around them.
const { compareNames } = require('./asciiFold');

const MAX_NUMBER = 9999;

// places: { name, region, code? }; sets code on every place, returns them in name order.
function assignCodes(fips, places) {
  const sorted = places.slice().sort((a, b) => compareNames(a.name, b.name));
  const taken = new Map();
  for (const place of sorted) {
    if (!place.code) continue;
    if (!place.code.startsWith(fips + place.region) || !/^[A-Z]{4}\d{4}$/.test(place.code)) {
      throw new Error(`keyed code ${place.code} does not fit ${fips}`);
    }
    if (!taken.has(place.region)) taken.set(place.region, new Set());
    taken.get(place.region).add(Number(place.code.slice(4)));
  }
  const next = new Map();
  for (const place of sorted) {
    if (place.code) continue;
    const used = taken.get(place.region) ?? new Set();
    let number = next.get(place.region) ?? 1;
    while (used.has(number)) number++;
    if (number > MAX_NUMBER) throw new Error(`${fips}${place.region} runs out of numbers`);
    place.code = `${fips}${place.region}${String(number).padStart(4, '0')}`;
    next.set(place.region, number + 1);
  }
  return sorted;
}

module.exports = { assignCodes };
