-- Demo rows of the lookup dialogs.

INSERT INTO V_TA_FAMILIAS (Codigo, Descripcion, IdFamilia) VALUES
    ('01', 'Cortes vacunos', '01'),
    ('0101', 'Cortes traseros', '0101'),
    ('0102', 'Cortes delanteros', '0102'),
    ('02', 'Menudencias', '02'),
    ('0201', 'Menudencias rojas', '0201');

INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION, UNIDAD, SUSPENDIDO, PUNTOPEDIDO, Stock, PRECIO1, PRECIO2, FechaAlta) VALUES
    ('CUARTO', 'Cuarto trasero', 'KG', 0, 100, 250, 5200, 5400, '2024-01-15 00:00:00'),
    ('DELANT', 'Cuarto delantero', 'KG', 0, 100, 60, 4100, 4300, '2024-02-01 00:00:00'),
    ('HIG', 'Higado', 'KG', 0, 0, 35, 1800, 1900, '2023-11-20 00:00:00'),
    ('LENG', 'Lengua', 'KG', 0, 20, 20, 3900, 4000, '2024-03-05 00:00:00'),
    ('MOLL', 'Mollejas', 'KG', 1, 0, 0, 7000, 7200, '2022-06-30 00:00:00');

INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, Dada_De_Baja) VALUES
    ('C001', 'Carniceria Don Jose', 'Jose Perez', 0),
    ('C002', 'Supermercado La Estrella', 'Marta Gomez', 0),
    ('C003', 'Frigorifico del Sur', 'Luis Diaz', 1);

INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES
    ('P001', 'Establecimiento Los Alamos', 0),
    ('P002', 'Transporte Ruta 5', 0);

INSERT INTO MA_POSICIONES (IDPOSICION, Descripcion) VALUES
    ('1', 'Camara 1'), ('11', 'Camara 1 - riel A'), ('2', 'Camara 2');

INSERT INTO TA_CCOSTO (CODIGO, Descripcion) VALUES
    ('10', 'Faena'), ('20', 'Despostada');

INSERT INTO MA_CONTACTOS (Codigo, Nombre_y_Apellido, Domicilio, Localidad, Telefono) VALUES
    ('1', 'Jose Perez', 'San Martin 450', 'Rosario', '0341 555-0101'),
    ('2', 'Marta Gomez', 'Belgrano 1200', 'Funes', '0341 555-0202');

INSERT INTO V_TA_TECNICOS (IDTECNICO, NOMBRE) VALUES
    ('T1', 'Carlos Ruiz'), ('T2', 'Ana Sosa');

INSERT INTO V_MA_MANTENIMIENTOS (CODIGO, DESCRIPCION) VALUES
    ('M01', 'Limpieza de camaras'), ('M02', 'Afilado de sierras');

INSERT INTO V_TA_Tareas (IdTarea, Descripcion) VALUES
    ('PLA001', 'Lectura de archivos de scanner'), ('PLA002', 'Remitos de planta');

INSERT INTO V_TA_Unidad (IdUnidad, Descripcion) VALUES
    ('KG', 'Kilogramos'), ('UN', 'Unidades'), ('BL', 'Bultos');

INSERT INTO V_TA_STATUS (CodigoEstado, Descripcion, Tipo) VALUES
    ('PEND', 'Pendiente', 'PEDIDO'), ('ENTR', 'Entregado', 'PEDIDO'), ('ANUL', 'Anulado', 'CPTE');
