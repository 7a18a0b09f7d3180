-- The standard ellipsoids with their published defining parameters a and 1/f;
-- b = a(1 - f), e = sqrt(2f - f^2), e' = sqrt(e^2 / (1 - e^2)) derived from them.
-- Fixed IDs: running the script again restores these rows in place and keeps
-- rows the user added (their IDs follow the standard ones).

INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (1, 'GRS80', 6378137, 298.257222101, 6356752.3141403558, 0.0818191910428157901459, 0.0820944381519171994033);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (2, 'WGS84', 6378137, 298.257223563, 6356752.3142451795, 0.0818191908426214943348, 0.0820944379496956843304);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (3, 'International 1924 (Hayford)', 6378388, 297, 6356911.9461279461, 0.0819918899790297674330, 0.0822688896073373004311);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (4, 'Bessel 1841', 6377397.155, 299.1528128, 6356078.9628181881, 0.0816968312225275031205, 0.0819708411520508898041);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (5, 'Clarke 1880 (RGS)', 6378249.145, 293.465, 6356514.8695497760, 0.0824834000441850380611, 0.0827654283212239488301);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (6, 'Krassovsky 1940', 6378245, 298.3, 6356863.0187730473, 0.0818133340169311473584, 0.0820885218205535191962);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (7, 'Clarke 1866', 6378206.4, 294.9786982, 6356583.7999989807, 0.0822718542249391869435, 0.0825517107408319401109);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (8, 'GRS67', 6378160, 298.247167427, 6356774.5160907148, 0.0818205678822119546182, 0.0820958289337821298374);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (9, 'WGS72', 6378135, 298.26, 6356750.5200160933, 0.0818188106627487098137, 0.0820940539200411430702);
INSERT OR REPLACE INTO Elipsoid (ID, ADI, Byk_Eksen_a, BasiklikTersi, Kck_Eksen_b, Eksantrisite_1, Eksantrisite_2)
  VALUES (10, 'Airy 1830', 6377563.396, 299.3249646, 6356256.9092372851, 0.0816733738741418926732, 0.0819471470529425712024);
