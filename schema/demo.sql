-- Demo rows for the main database. The demo builder adds what is only known
-- at run time: the demo user's enciphered password (the cipher key belongs to
-- the installation) and the scanner folder under "RutaArchivosScaners".

-- The demo user; its password is "demo", stored enciphered by the builder.
INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, UNegocio, verproforma, clasepusa, Descripcion, Activo)
VALUES ('demo', 'kd714mz', '', 1, '   1', 0, '1,2', 'Usuario de demostracion', 1);

INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES
    ('PLA001', 'PLANTA', 'Lectura de archivos de scanner'),
    ('PLA002', 'PLANTA_REMITOS', 'Remitos de planta');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('demo', 'PLA001'), ('demo', 'PLA002');

-- Settings read at start-up and by the company data.
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux, GRUPO, PoliticaNegocio) VALUES
    ('NOMBRE', 'Frigorifico Demo S.A.', NULL, 'DATOS', 0),
    ('CUIT', '30-71234567-9', NULL, 'DATOS', 0),
    ('CONDIVAEMPRESA', '1', NULL, 'DATOS', 0),
    ('INICIOACTIVIDADES', '01/03/2010', NULL, 'DATOS', 0),
    ('NROINGRESOSBRUTOS', '901-123456-7', NULL, 'DATOS', 0),
    ('CALLE', 'Ruta Provincial 5', NULL, 'DATOS', 0),
    ('NUMERO', 'Km 120', NULL, 'DATOS', 0),
    ('PISO', '', NULL, 'DATOS', 0),
    ('DEPARTAMENTO', '', NULL, 'DATOS', 0),
    ('CANTIDADDECIMALES', '2', NULL, 'DATOS', 0),
    ('TOP_DEFAULT', '1000', NULL, 'DATOS', 0),
    ('THEME', '1', NULL, 'DATOS', 0),
    ('TITULOCLIENTES', 'Clientes', NULL, 'DATOS', 0),
    ('TITULOPROVEEDORES', 'Proveedores', NULL, 'DATOS', 0),
    ('MOSTRARSTOCKENCONSULTAS', 'NO', NULL, 'DATOS', 0),
    ('EXIGECLAVECONSULTALIKEARTICULOS', 'NO', NULL, 'DATOS', 0),
    ('USACONSULTALIKE', 'NO', NULL, 'DATOS', 0),
    ('SS_CONFIDENCIALIDAD', 'NO', NULL, 'DATOS', 0),
    ('USAMULTILESMONEDAS', 'NO', NULL, 'DATOS', 0),
    ('USAFACTURAPROFORMA', 'NO', NULL, 'DATOS', 0),
    ('USACCOSTO', 'NO', NULL, 'DATOS', 0),
    ('USA_STK_STOCK_UDKG', 'NO', NULL, 'DATOS', 0),
    ('UNIDADDEMEDIDA_KG', 'KG', NULL, 'DATOS', 0),
    ('PERIODO', '1', NULL, 'DATOS', 0),
    ('RAZONSOCIALPORUNEG', 'NO', NULL, 'DATOS', 0),
    ('VALIDACODIGOBARRA', 'NO', NULL, 'DATOS', 0),
    ('CFONDO', '16777215', NULL, 'DATOS', 0),
    ('CLETRA', '0', NULL, 'DATOS', 0),
    ('MODULOORDENDETRABAJO', 'SI', NULL, 'DATOS', 0),
    ('V_MODIFICACPRECIO', 'NO', NULL, 'DATOS', 0),
    ('C_MODIFICACPRECIO', 'NO', NULL, 'DATOS', 0),
    ('MADERERA', 'NO', NULL, 'DATOS', 0),
    ('MAXDTO', '0', NULL, 'DATOS', 0),
    ('MAXDTOPROFORMA', '0', NULL, 'DATOS', 0),
    ('PIDECLAVE_STOCKNEG', 'NO', NULL, 'DATOS', 0),
    ('PIDECLAVE_MARKUPBASE', 'NO', NULL, 'DATOS', 0),
    ('PIDECLAVE_LIMITECREDITO', 'NO', NULL, 'DATOS', 0),
    ('SS_BLOQUEOACTIVO', 'NO', NULL, 'DATOS', 0),
    ('UTILIZARFECHADIA', 'NO', NULL, 'DATOS', 0),
    ('ASIGNACIONAUTOMATICADELOTEING', 'NO', NULL, 'DATOS', 0),
    ('ASIGNACIONAUTOMATICADELOTEINGOP', 'NO', NULL, 'DATOS', 0);

INSERT INTO v_ta_unidadNegocio (codigo, Descripcion, razon_social, Cuit, PDV) VALUES
    ('   1', 'Casa central', 'Frigorifico Demo S.A.', '30-71234567-9', '0001'),
    ('   2', 'Playa norte', 'Playa norte', '', '0002');

-- Depots of each business unit.
INSERT INTO V_TA_DEPOSITO (Codigo, IdDeposito, Descripcion, Unidad) VALUES
    ('1', '1', 'Camara de frio central', '   1'),
    ('2', '2', 'Expedicion', '   1'),
    ('3', '3', 'Deposito playa norte', '   2');

INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, MedioDePago, TipoVista) VALUES
    ('110101', 'CAJA', 'Caja', 'EF', NULL),
    ('110201', 'BCO1', 'Banco cuenta corriente', 'CH', 'BC'),
    ('210401', 'RETIVA', 'Retencion de IVA', 'RI', NULL),
    ('410101', NULL, 'Ventas de carne', NULL, NULL);

-- Articles named by the quartering, packing and offal records.
-- Mollejas are no longer sold (suspended).
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, UNIDAD, SUSPENDIDO) VALUES
    ('CDEL', 'Cuarto delantero', 'KG', 0),
    ('CTRA', 'Cuarto trasero', 'KG', 0),
    ('ELOM', 'Lomo envasado al vacio', 'KG', 0),
    ('EBIF', 'Bife angosto envasado', 'KG', 0),
    ('MHIG', 'Higado', 'KG', 0),
    ('MLEN', 'Lengua', 'KG', 0),
    ('MMOL', 'Mollejas', 'KG', 1);

-- Three lots, each slaughtered on its own sheet.
INSERT INTO V_MV_TROPA (IdTropa, idPlanillaMatanza, FechaDte, FechaHoraFinRomaneo, Productor, Cabezas) VALUES
    (101, 5001, '2025-03-10 06:00:00', '2025-03-10 14:30:00', 'Estancia La Aurora', 3),
    (102, 5002, '2025-03-11 06:15:00', '2025-03-11 12:45:00', 'Cabana El Ombu', 2),
    (110, 5003, '2025-03-12 05:50:00', '2025-03-12 11:20:00', 'Campo Los Talas', 2);

INSERT INTO V_MV_TROPA_ROMANEO (id, idTropa, idPlanilla, Orden, OrdenPlanilla, Secuencia, KGD, KGI, categoria, dientes, Congelado, IdComprobante) VALUES
    (1001, 101, 5001, 1, 1, 1, 112.5, 110.0, 'NOVILLO', '2', 0, NULL),
    (1002, 101, 5001, 2, 2, 2, 120.0, 118.5, 'NOVILLO', '4', 1, NULL),
    (1003, 101, 5001, 3, 3, 3, 98.0, 97.25, 'VAQUILLONA', '2', 0, NULL),
    (1004, 102, 5002, 1, 4, 1, 130.0, 129.0, 'NOVILLO', '6', 0, '000100000045R'),
    (1005, 102, 5002, 2, 5, 2, 101.0, 100.5, 'VACA', '8', 0, NULL),
    (1006, 110, 5003, 1, 6, 1, 89.0, 88.0, 'TERNERO', '0', 0, NULL),
    (1007, 110, 5003, 2, 7, 2, 91.5, 90.75, 'TERNERO', '0', 1, NULL);

-- Half carcasses by side: R and D for the slaughter sides, C for quarters.
INSERT INTO V_MV_TROPA_STOCK (idTropa, idPlanilla, secuencia, lado, nroRemito) VALUES
    (101, 5001, 1, 'R', '000100000012R'),
    (101, 5001, 1, 'D', '000100000012R'),
    (101, 5001, 2, 'R', '000100000013R'),
    (101, 5001, 2, 'D', '000100000013R'),
    (102, 5002, 1, 'D', '000100000014R'),
    (101, 5001, 1, 'C', '000100000020R');

INSERT INTO V_MV_TROPA_CUARTEODESP (id, idTropa, idPlanilla, Orden, OrdenPlanilla, Secuencia, IdArticulo, kg, IdComprobante) VALUES
    (2001, 101, 5001, 1, 1, 1, 'CDEL', 55.25, '000100000030R'),
    (2002, 101, 5001, 2, 1, 1, 'CTRA', 54.75, NULL),
    (2003, 102, 5002, 1, 4, 1, 'CDEL', 63.0, NULL);

INSERT INTO V_MV_TROPA_EMPAQUE (ID, idTropa, idPlanilla, Orden, Secuencia, IdArticulo, kg, Congelado, bultos, FechaAlta, FechaElaboracion, IdPreparacion, IdComprobante) VALUES
    (3001, 101, 5001, 1, 1, 'ELOM', 12.4, 1, 2, '2025-03-12 09:00:00', '2025-03-11 16:00:00', 700, '000100000050R'),
    (3002, 102, 5002, 1, 1, 'EBIF', 20.1, 0, 4, '2025-03-13 10:30:00', '2025-03-12 15:00:00', 701, NULL),
    (3003, 110, 5003, 1, 1, 'ELOM', 11.9, 0, 2, '2025-03-14 08:45:00', '2025-03-13 17:10:00', 702, NULL);

INSERT INTO V_MV_TROPA_MENUDENCIAS (ID, idTropa, idPlanilla, Orden, Secuencia, IdArticulo, kg, bultos, FechaAlta, FechaElaboracion, IdPreparacion, IdComprobante) VALUES
    (4001, 101, 5001, 1, 1, 'MHIG', 6.2, 1, '2025-03-10 15:00:00', '2025-03-10 14:40:00', 800, NULL),
    (4002, 102, 5002, 1, 1, 'MLEN', 1.8, 1, '2025-03-11 13:10:00', '2025-03-11 12:50:00', 801, '000100000014R');

-- Codes pending transmission in two zones, and one already sent.
INSERT INTO mv_transmisionescodigos (Zona, Codigo, fechahora, procesado) VALUES
    ('Norte', 'R1001', '2025-03-12 08:00:00', 0),
    ('Norte', 'C2001', '2025-03-12 08:05:00', 0),
    ('Norte', 'D1002', '2025-03-12 08:10:00', 0),
    ('Norte', 'R1003', '2025-03-11 17:00:00', 1),
    ('Sur 2', 'E3001', '2025-03-12 09:30:00', 0),
    ('Sur 2', 'M4001', '2025-03-12 09:35:00', 0);
