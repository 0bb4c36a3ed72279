'use strict';
// Letters three and four of a location code: "XX" for most countries; in a few large ones
// the place's region, so that each region numbers its places on its own.

const CANADA_PROVINCES = new Map(Object.entries({
  '01': 'AB', '02': 'BC', '03': 'MB', '04': 'NB', '05': 'NL', '07': 'NS', '08': 'ON',
  '09': 'PE', '10': 'QC', '11': 'SK', '12': 'YT', '13': 'NT', '14': 'NU',
}));

const UK_NATIONS = new Map(Object.entries({ ENG: 'EN', SCT: 'SC', WLS: 'WA', NIR: 'NI' }));

const TWO_LETTERS = /^[A-Z]{2}$/;

const REGION_OF = {
  CA: (place) => CANADA_PROVINCES.get(place.admin1) ?? null,
  GB: (place) => UK_NATIONS.get(place.admin1) ?? null,
  // GeoNames already keys Swiss cantons and Italian provinces by their two-letter abbreviations.
  CH: (place) => (TWO_LETTERS.test(place.admin1) ? place.admin1 : null),
  IT: (place) => (TWO_LETTERS.test(place.admin2) ? place.admin2 : null),
};

function hasRegionCodes(iso) {
  return iso in REGION_OF;
}

// The letter pair for a place of country iso, or null when its region is unknown (such a
// place cannot be given a code and is passed over).
function regionLetters(iso, place) {
  if (!hasRegionCodes(iso)) return 'XX';
  const pair = REGION_OF[iso](place);
  // A region spelled "XX" would mix its numbers with the country-wide ones.
  return pair === 'XX' ? null : pair;
}

module.exports = { hasRegionCodes, regionLetters };
