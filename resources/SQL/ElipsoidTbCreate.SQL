-- The ellipsoids the conversions can use. Floats are 64-bit; the eccentricities
-- are stored unsquared.
CREATE TABLE IF NOT EXISTS Elipsoid (
  ID INTEGER PRIMARY KEY,
  ADI VARCHAR(30),
  Byk_Eksen_a FLOAT,
  BasiklikTersi FLOAT,
  Kck_Eksen_b FLOAT,
  Eksantrisite_1 FLOAT,
  Eksantrisite_2 FLOAT
);
