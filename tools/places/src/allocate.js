'use strict';
// How many places each country gets.

const TOTAL_PLACES = 23924;
const SINGLE_PLACE_COUNTRIES = 36;

// Counts fixed in advance. The five largest countries; the region-keyed countries, whose rows
// together with the United Kingdom's make up the 3,717 codes that are not "XX"; Afghanistan,
// whose list opens with "Bost/Laskar" and so keeps to its seven largest towns, which all sort
// after it; Zimbabwe, whose seventh and last place is Victoria Falls; Zambia, with none.
const HELD_COUNTS = new Map(Object.entries({
  DE: 6378, BR: 3538, US: 2414, MX: 2321, GB: 1989,
  IT: 700, CA: 700, CH: 328,
  AF: 8, ZW: 7, ZM: 0,
}));

const MIN_SHARED_COUNT = 2;

// isoCodes: the table's countries. population(iso): known inhabitants. available(iso): how
// many candidates the country has. Returns Map iso -> number of places.
//
// Of the countries without a held count, the 36 smallest by population get one place each;
// the others share what is left in proportion to the square root of their population (so
// that large countries get more places without swamping the list), by the highest-averages
// method, never more than they have candidates and at least two each.
function allocateCounts(isoCodes, population, available) {
  const counts = new Map();
  let left = TOTAL_PLACES;
  for (const iso of isoCodes) {
    if (!HELD_COUNTS.has(iso)) continue;
    counts.set(iso, HELD_COUNTS.get(iso));
    left -= HELD_COUNTS.get(iso);
  }
  const scaled = isoCodes
    .filter((iso) => !HELD_COUNTS.has(iso))
    .sort((a, b) => population(a) - population(b) || (a < b ? -1 : 1));
  for (const iso of scaled.slice(0, SINGLE_PLACE_COUNTRIES)) {
    if (available(iso) < 1) throw new Error(`${iso} has no candidate place`);
    counts.set(iso, 1);
    left -= 1;
  }
  const shared = scaled.slice(SINGLE_PLACE_COUNTRIES);
  for (const iso of shared) {
    if (available(iso) < MIN_SHARED_COUNT) throw new Error(`${iso} has too few candidates`);
    counts.set(iso, MIN_SHARED_COUNT);
    left -= MIN_SHARED_COUNT;
  }
  const weight = new Map(shared.map((iso) => [iso, Math.sqrt(population(iso))]));
  for (; left > 0; left--) {
    let best = null;
    let bestQuotient = -1;
    for (const iso of shared) {
      if (counts.get(iso) >= available(iso)) continue;
      const quotient = weight.get(iso) / (counts.get(iso) + 1);
      if (quotient > bestQuotient) {
        best = iso;
        bestQuotient = quotient;
      }
    }
    if (best === null) throw new Error('not enough candidate places to fill the table');
    counts.set(best, counts.get(best) + 1);
  }
  if (left < 0) throw new Error('held counts exceed the table');
  return counts;
}

module.exports = { TOTAL_PLACES, SINGLE_PLACE_COUNTRIES, allocateCounts };
